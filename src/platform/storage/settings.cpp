/*
 * Answers lookups of named string settings from two process-wide maps and the environment, which
 * is read afresh at each call. SetFromCommandLine and LoadFile fill the maps. They have no lock,
 * so filling them must not overlap with lookups on other threads.
 */
#include "platform/storage/settings.h"

#include <cstdlib>

#include "platform/storage/files.h"
#include "platform/storage/json.h"

std::map<std::string, std::string>& AppSettings::CommandLine() {
  static std::map<std::string, std::string> m;
  return m;
}
std::map<std::string, std::string>& AppSettings::File() {
  static std::map<std::string, std::string> m;
  return m;
}

void AppSettings::SetFromCommandLine(const std::string& key, const std::string& value) { CommandLine()[key] = value; }

bool AppSettings::LoadFile(const std::string& path, std::string* error) {
  try {
    const JsonDoc j = JsonText::ParseDocument(Files::ReadAllText(path, JsonText::MAX_RECORD_BYTES));
    if (!j.is_object()) throw JsonError("the settings file must hold a JSON object");
    // Members are stored one by one in key order, so those before a refused one remain set.
    // Numbers and booleans become their JSON text, such as "1.5" or "true".
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it->is_string())
        File()[it.key()] = it->get<std::string>();
      else if (it->is_number() || it->is_boolean())
        File()[it.key()] = it->dump();
      else
        throw JsonError("setting '" + it.key() + "' must be a string, number or boolean");
    }
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

std::string AppSettings::Get(const std::string& key, const std::string& fallback) {
  if (auto it = CommandLine().find(key); it != CommandLine().end()) return it->second;
  // A variable that is set but empty still counts and hides the file's value.
  if (const char* env = std::getenv(("MERGE_GAME_" + key).c_str())) return env;
  if (auto it = File().find(key); it != File().end()) return it->second;
  return fallback;
}

bool AppSettings::Has(const std::string& key) {
  return CommandLine().count(key) || std::getenv(("MERGE_GAME_" + key).c_str()) || File().count(key);
}

// The environment is untouched, so Get and Has still find settings there.
void AppSettings::Clear() {
  CommandLine().clear();
  File().clear();
}
