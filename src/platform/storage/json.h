// JSON documents: an ordered tree (members keep their order) with strict readers for records.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
// A document read from a file by member names: a map finds each member, where the ordered object
// searches a list (a file of many members would load in quadratic time). Writers fix their own
// member order with Json.
using JsonDoc = nlohmann::json;

// Bad JSON text or a value of the wrong type or range.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace JsonText {
// The largest saved record or settings file read: no real one comes near it, and a bigger file is
// refused as unreadable rather than filling the memory.
inline constexpr size_t MAX_RECORD_BYTES = 4 << 20;
// Throws JsonError with the position of the fault.
Json Parse(const std::string& text);
JsonDoc ParseDocument(const std::string& text);
// Two spaces of indentation per level, one member per line.
std::string Indented(const Json& j);
std::string Compact(const Json& j);
}  // namespace JsonText

// Values for the writer.
namespace JsonWrite {
// The number that the shortest decimal text of the float reads as, so 0.8f is written 0.8 rather
// than as the double nearest the float (0.800000011920929); whole values keep their fraction (1.0).
Json Float(float value);
}  // namespace JsonWrite

// Readers of one member of an object (of a Json or a JsonDoc). A missing member (or null where the
// field allows it) leaves the field as it is; a value of another type or out of the field's range
// (the type's, or the [min, max] given) throws JsonError naming the member.
namespace JsonRead {
template <class J>
void Bool(const J& obj, const char* key, bool& field);
template <class J>
void Int32(const J& obj, const char* key, int32_t& field);
template <class J>
void Int32(const J& obj, const char* key, int32_t& field, int32_t min, int32_t max);
template <class J>
void Float(const J& obj, const char* key, float& field);
template <class J>
void Float(const J& obj, const char* key, float& field, float min, float max);
template <class J>
void String(const J& obj, const char* key, std::string& field);
template <class J>
int32_t ToInt32(const J& value, const char* what);
}  // namespace JsonRead
