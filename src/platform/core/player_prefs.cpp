/*
 * Forwards every call to the preference store of the current engine and keeps no state of its own.
 * The store is looked up anew each time, so no reference outlives an engine. Engine::Exists() is
 * not checked here, so call these only while an engine runs.
 */
#include "platform/core/player_prefs.h"

#include "platform/core/engine.h"
#include "platform/storage/prefs.h"

int PlayerPrefs::GetInt(const std::string& key, int fallback) { return Engine::Get().prefs().GetInt(key, fallback); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
  return Engine::Get().prefs().GetString(key, fallback);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Engine::Get().prefs().SetInt(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Engine::Get().prefs().SetString(key, value);
}
bool PlayerPrefs::HasKey(const std::string& key) { return Engine::Get().prefs().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Engine::Get().prefs().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Engine::Get().prefs().DeleteAll(); }
void PlayerPrefs::Save() { Engine::Get().prefs().Flush(); }
