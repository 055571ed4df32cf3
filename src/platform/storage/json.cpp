#include "platform/storage/json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace JsonText {
Json Parse(const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(e.what());
  }
}
std::string Indented(const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }
std::string Compact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
}  // namespace JsonText

namespace JsonWrite {
Json Float(float value) {
  if (!std::isfinite(value)) return nullptr;
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double shortest = 0;
  std::from_chars(text, end, shortest);
  return shortest;
}
}  // namespace JsonWrite

namespace JsonRead {
namespace {
const Json* Member(const Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}
[[noreturn]] void Wrong(const char* key, const char* expected) {
  throw JsonError(std::string("Member '") + key + "' must be " + expected);
}
}  // namespace

int32_t ToInt32(const Json& v, const char* what) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Wrong(what, "a 32-bit integer");
      return static_cast<int32_t>(u);
    }
    const auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
      Wrong(what, "a 32-bit integer");
    return static_cast<int32_t>(i);
  }
  if (v.is_number_float()) {
    // A whole number written with a fraction or an exponent (1e3) still counts, inside the range.
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int32_t>::min() ||
        d > std::numeric_limits<int32_t>::max())
      Wrong(what, "a 32-bit integer");
    return static_cast<int32_t>(d);
  }
  Wrong(what, "a 32-bit integer");
}

void Bool(const Json& obj, const char* key, bool& field) {
  const Json* v = Member(obj, key);
  if (!v) return;
  if (!v->is_boolean()) Wrong(key, "true or false");
  field = v->get<bool>();
}

void Int32(const Json& obj, const char* key, int32_t& field) {
  const Json* v = Member(obj, key);
  if (v) field = ToInt32(*v, key);
}

void Float(const Json& obj, const char* key, float& field) {
  const Json* v = Member(obj, key);
  if (!v) return;
  if (!v->is_number()) Wrong(key, "a number");
  const double d = v->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Wrong(key, "a finite number");
  field = static_cast<float>(d);
}

void String(const Json& obj, const char* key, std::string& field) {
  const Json* v = Member(obj, key);
  if (!v) return;
  if (!v->is_string()) Wrong(key, "a string");
  field = v->get<std::string>();
}
}  // namespace JsonRead
