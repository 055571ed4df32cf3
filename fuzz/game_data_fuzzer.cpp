// Fuzzes reading the fruit-drop record from GameData.json. Beyond "no crash": a record that reads
// must save and read again into the same record (the saved text is the same twice over).
#include <cstdint>
#include <string>

#include "shell/game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameData first;
  try {
    first = GameData::FromJson(JsonText::ParseDocument(std::string(reinterpret_cast<const char*>(data), size)));
  } catch (const JsonError&) {
    return 0;  // refused as unreadable, as the game does
  }
  const std::string saved = JsonText::Indented(first.ToJson());
  const GameData again = GameData::FromJson(JsonText::ParseDocument(saved));  // must not throw
  if (JsonText::Indented(again.ToJson()) != saved) __builtin_trap();
  return 0;
}
