// JSON documents: an ordered tree (members keep their order) with strict readers for records.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// Bad JSON text or a value of the wrong type or range.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace JsonText {
// Throws JsonError with the position of the fault.
Json Parse(const std::string& text);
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

// Readers of one member of an object. A missing member (or null where the field allows it) leaves
// the field as it is; a value of another type or out of the field's range throws JsonError.
namespace JsonRead {
void Bool(const Json& obj, const char* key, bool& field);
void Int32(const Json& obj, const char* key, int32_t& field);
void Float(const Json& obj, const char* key, float& field);
void String(const Json& obj, const char* key, std::string& field);
int32_t ToInt32(const Json& value, const char* what);
}  // namespace JsonRead
