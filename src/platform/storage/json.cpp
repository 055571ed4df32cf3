/*
 * Wraps nlohmann::json with strict, typed access that reports bad text and bad values as
 * JsonError. The member readers look up their value through Member, check its type and range, and
 * only then assign, so a throw leaves the field unchanged. The ranged overloads read into a copy
 * through the plain ones and test the result. The reader templates are defined here and
 * instantiated at the end for the two document types.
 */
#include "platform/storage/json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace JsonText {
namespace {
template <class J>
J ParseAs(const std::string& text) {
  try {
    return J::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(e.what());
  }
}
}  // namespace
Json Parse(const std::string& text) { return ParseAs<Json>(text); }
JsonDoc ParseDocument(const std::string& text) { return ParseAs<JsonDoc>(text); }
// Invalid UTF-8 in a string is written as the replacement character; the library's default handler
// would throw instead.
std::string Indented(const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }
std::string Compact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
}  // namespace JsonText

namespace JsonWrite {
Json Float(float value) {
  // JSON has no NaN or infinity. The null written here reads back as a missing member, so the
  // reader keeps its field's value.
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
// Gives null both for an absent member and for a JSON null. find on a value that is not an object
// finds nothing, so such a value acts as an empty object.
template <class J>
const J* Member(const J& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}
// The noreturn mark lets ToInt32 end in this call without returning a value.
[[noreturn]] void Wrong(const char* key, const std::string& expected) {
  throw JsonError(std::string("Member '") + key + "' must be " + expected);
}
std::string Number(float v) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);  // shortest, in any locale
}
}  // namespace

template <class J>
int32_t ToInt32(const J& v, const char* what) {
  if (v.is_number_integer()) {
    // The parser stores non-negative integers as unsigned, so they are compared in that type
    // before narrowing: 4294967297 is refused here, where a plain cast to 32 bits would give 1.
    if (v.is_number_unsigned()) {
      const auto u = v.template get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Wrong(what, "a 32-bit integer");
      return static_cast<int32_t>(u);
    }
    const auto i = v.template get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
      Wrong(what, "a 32-bit integer");
    return static_cast<int32_t>(i);
  }
  if (v.is_number_float()) {
    // A whole number written with a fraction or an exponent (1e3) still counts, inside the range.
    const double d = v.template get<double>();
    // floor tells whole numbers from fractions: 1e3 passes as 1000 and 2.5 is refused. The range
    // is tested before the cast, which is undefined for a value that does not fit; a double holds
    // both limits exactly.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int32_t>::min() ||
        d > std::numeric_limits<int32_t>::max())
      Wrong(what, "a 32-bit integer");
    return static_cast<int32_t>(d);
  }
  Wrong(what, "a 32-bit integer");
}

template <class J>
void Bool(const J& obj, const char* key, bool& field) {
  const J* v = Member(obj, key);
  if (!v) return;
  if (!v->is_boolean()) Wrong(key, "true or false");
  field = v->template get<bool>();
}

template <class J>
void Int32(const J& obj, const char* key, int32_t& field) {
  const J* v = Member(obj, key);
  if (v) field = ToInt32(*v, key);
}

template <class J>
void Int32(const J& obj, const char* key, int32_t& field, int32_t min, int32_t max) {
  // Starts from the field's current value, so with the member missing that value must itself lie
  // within min and max, or this throws.
  int32_t read = field;
  Int32(obj, key, read);
  if (read < min || read > max) Wrong(key, "from " + std::to_string(min) + " to " + std::to_string(max));
  field = read;
}

template <class J>
void Float(const J& obj, const char* key, float& field) {
  const J* v = Member(obj, key);
  if (!v) return;
  if (!v->is_number()) Wrong(key, "a number");
  const double d = v->template get<double>();
  // A number can be finite as a double and still too large for a float, such as 1e39, and casting
  // it would be undefined.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Wrong(key, "a finite number");
  field = static_cast<float>(d);
}

template <class J>
void Float(const J& obj, const char* key, float& field, float min, float max) {
  float read = field;
  Float(obj, key, read);
  // Written as a negation so that NaN fails too. The plain reader lets none through, but the field
  // may already hold one.
  if (!(read >= min && read <= max)) Wrong(key, "from " + Number(min) + " to " + Number(max));
  field = read;
}

template <class J>
void String(const J& obj, const char* key, std::string& field) {
  const J* v = Member(obj, key);
  if (!v) return;
  if (!v->is_string()) Wrong(key, "a string");
  field = v->template get<std::string>();
}

// Callers see only the declarations in the header, so a new reader or overload needs a line here,
// or its use in other source files will not link.
#define MG_JSON_READERS(J)                                                   \
  template int32_t ToInt32<J>(const J&, const char*);                        \
  template void Bool<J>(const J&, const char*, bool&);                       \
  template void Int32<J>(const J&, const char*, int32_t&);                   \
  template void Int32<J>(const J&, const char*, int32_t&, int32_t, int32_t); \
  template void Float<J>(const J&, const char*, float&);                     \
  template void Float<J>(const J&, const char*, float&, float, float);       \
  template void String<J>(const J&, const char*, std::string&);
MG_JSON_READERS(Json)
MG_JSON_READERS(JsonDoc)
#undef MG_JSON_READERS
}  // namespace JsonRead
