// Takes credentials out of a back-end reply before it goes to the log. Works on the text itself, so
// a reply that is cut off or not JSON at all is cleaned the same way as a good one.
#pragma once

#include <string>
#include <string_view>

namespace FennockStudio {

class SecretRedaction {
 public:
  static constexpr const char* LEFT_OUT = "\"<left out>\"";
  // Replaces the value of every member named "sdk_key" or "app_signature" (at any depth, also when
  // the name is written with escapes) by LEFT_OUT; a value cut off by the end of the text is
  // dropped up to that end.
  static std::string Redact(std::string_view text);
};

}  // namespace FennockStudio
