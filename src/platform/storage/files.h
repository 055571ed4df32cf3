// Whole-text files in the application's persistent data folder.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A failed file operation, with what failed and why.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace Files {
// The default per-user data folder ($XDG_DATA_HOME/<app>, else ~/.local/share/<app>).
std::string DefaultDataFolder(const std::string& appName);
std::string Combine(const std::string& folder, const std::string& name);
bool Exists(const std::string& path);
// Throws FileError, also when the file holds more than maxBytes (a device or a runaway file must not
// fill the memory).
std::string ReadAllText(const std::string& path, size_t maxBytes = SIZE_MAX);
// Writes a temporary file beside the target, syncs it and renames it over the target, so the old
// content stays whole until the new one is complete. Throws FileError; the old file is then untouched.
void WriteAllTextAtomic(const std::string& path, const std::string& text);
// Moves a file aside under a free name "<path>.<suffix>[.n]"; returns the new path or "" on failure.
std::string MoveAside(const std::string& path, const std::string& suffix);
}  // namespace Files

// Read-only editor data shipped with the game (the data/ folder).
namespace Assets {
void SetRoot(const std::string& folder);
const std::string& Root();
std::string Path(const std::string& name);
}  // namespace Assets
