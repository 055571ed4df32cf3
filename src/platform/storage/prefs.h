// The persistent preference store: integers and strings by key, kept in SQLite in the data folder.
//
// Reads come from memory. Writes reach the database at the end of the frame they were made in (one
// transaction for all of them), so a killed process loses at most the current frame; Flush() writes
// and syncs at once. A file that cannot be read is kept aside as "prefs.sqlite.corrupt" and a fresh
// store starts; a stored integer beyond 32 bits reads as the nearest 32-bit value.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

struct sqlite3;

class PreferenceStore {
 public:
  explicit PreferenceStore(const std::string& folder);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int GetInt(const std::string& key, int fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes every pending change and syncs it to disk.
  bool Flush();
  void FlushIfDirty();
  const std::string& path() const { return path_; }

 private:
  using Value = std::variant<int, std::string>;
  bool Open(std::string* why);
  void Close();
  bool WritePending(bool fullSync);

  std::string path_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value> values_;
  std::set<std::string> dirty_;
  bool clearAll_ = false;
  bool failing_ = false;  // the last write failed; told once, until a write succeeds
};
