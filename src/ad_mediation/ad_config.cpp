/*
 * Number and text helpers behind EnumName and ParseEnum, which compares member names through
 * EqualsIgnoreCase before it falls back to ParseDecimalInt.
 */
#include "ad_mediation/ad_config.h"

#include <charconv>
#include <climits>

namespace FennockStudio::enum_detail {

std::string DecimalText(long long v) {
  // A 64-bit value takes at most 20 characters with its sign, so to_chars has room.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Folds only A to Z, whatever the locale.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool TrimAndTakeSign(std::string_view& t) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  return negative;
}

std::optional<int> ParseDecimalInt(std::string_view t) {
  const bool negative = TrimAndTakeSign(t);
  // Refuses a second sign, as in "+-5", whose '-' from_chars would accept, and a blank after the
  // sign.
  if (t.empty() || t.front() < '0' || t.front() > '9') return std::nullopt;
  long long v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  // Negated before the range check, so "-2147483648" passes while "2147483648" is refused.
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace FennockStudio::enum_detail
