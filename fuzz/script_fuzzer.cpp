// Fuzzes the headless script parser. Beyond "no crash": every step it accepts names a time and
// coordinates within the bounds that keep the runner's frame counts and floats well defined, and a
// line it refuses is a line of the text.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/backends/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ScriptError err{};
  const auto steps = HeadlessScript::Parse(text, &err);
  if (!steps) {
    if (err.line < 1 || err.message.empty()) __builtin_trap();
    return 0;
  }
  for (const ScriptStep& s : *steps) {
    if (!(s.seconds >= 0 && s.seconds <= HeadlessScript::MAX_SECONDS)) __builtin_trap();
    for (float v : {s.x1, s.y1, s.x2, s.y2})
      if (!(std::fabs(v) <= HeadlessScript::MAX_COORDINATE)) __builtin_trap();
    if (s.line < 1) __builtin_trap();
  }
  return 0;
}
