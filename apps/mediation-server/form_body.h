// What the push route does with a request body, kept apart from the server so that the fuzzer
// (fuzz/push_form_fuzzer.cpp) links it alone: the media type check, the
// application/x-www-form-urlencoded decoder, and the push parse (form field "data" -> push
// document -> the app it is for and its fetch document).
#pragma once

#include <string>
#include <string_view>

#include "document_mapping.h"

namespace mediation {

// Whether a Content-Type value names application/x-www-form-urlencoded: type and subtype
// compared without letter case, optional white space around them, and any parameters after ';'
// (each token=value or token="quoted"). "application/x-www-form-urlencodedXYZ" is another type.
bool IsFormUrlEncoded(std::string_view contentType);

// Decodes one form component ('+' is a space, %XX a byte); false when a % escape is broken.
bool FormDecode(std::string_view in, std::string& out);

enum class FormFieldResult { Found, Absent, Malformed };
// The decoded value of the first field called `name` in a form body.
FormFieldResult FormField(std::string_view body, std::string_view name, std::string& value);

// The outcome of a push body: status 200 with the key and both documents, or 400 with the faults
// (`error` tells the first).
struct PushParse {
  int status = 400;
  std::string error;
  FieldFaults faults;
  AppKey key;
  std::string pushDocument;   // the push document as stored (compact JSON)
  std::string fetchDocument;  // the fetch document served for it (compact JSON)
};
PushParse ParsePushForm(std::string_view body);
// The same for the push document itself (the form field's decoded value, or a file of that form
// such as data/ad_config.json).
PushParse ParsePushDocument(std::string_view data);

}  // namespace mediation
