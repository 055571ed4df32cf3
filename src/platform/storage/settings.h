// Named settings of the application (back-end address, tokens, SDK stand-in behaviour). A value is
// taken from the command line first, then the environment (MERGE_GAME_<KEY>), then the settings file.
#pragma once

#include <map>
#include <string>

class AppSettings {
 public:
  static void SetFromCommandLine(const std::string& key, const std::string& value);
  // Reads a JSON object of string (or number/bool) members; returns false with a message when it is bad.
  static bool LoadFile(const std::string& path, std::string* error = nullptr);
  static std::string Get(const std::string& key, const std::string& fallback = "");
  static bool Has(const std::string& key);
  static void Clear();

 private:
  static std::map<std::string, std::string>& CommandLine();
  static std::map<std::string, std::string>& File();
};
