/*
 * Reads a URL-encoded form and turns its data field into a checked push. IsFormUrlEncoded judges
 * the content type by itself; ParsePushForm extracts and decodes the field through FormField and
 * FormDecode, then passes the text to ParsePushDocument, which can also be called directly with
 * JSON. The scanning helpers share an index that each advances past what it consumed.
 */
#include "form_body.h"

#include <cctype>

namespace mediation {
namespace {

// The characters HTTP allows in a token; separators such as '/', ';', '=' and the space end one.
bool IsTchar(unsigned char c) {
  if (std::isalnum(c)) return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~': return true;
    default: return false;
  }
}

// Reads a token at s[i...]; false when there is none.
bool Token(std::string_view s, size_t& i, std::string_view& out) {
  const size_t start = i;
  while (i < s.size() && IsTchar(static_cast<unsigned char>(s[i]))) ++i;
  out = s.substr(start, i - start);
  return i > start;
}

void SkipOws(std::string_view s, size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// quoted-string at s[i] == '"' (RFC 9110 5.6.4); false when it is not closed or holds a control.
bool QuotedString(std::string_view s, size_t& i) {
  // Expects i on the opening quote and leaves it just past the closing one.
  ++i;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"') {
      ++i;
      return true;
    }
    if (c == '\\') {
      if (i + 1 >= s.size()) return false;
      const unsigned char e = static_cast<unsigned char>(s[i + 1]);
      if (e != '\t' && (e < 0x20 || e == 0x7f)) return false;
      // Skips the backslash and its character together, so an escaped quote does not end the
      // string.
      i += 2;
      continue;
    }
    if (c != '\t' && (c < 0x20 || c == 0x7f)) return false;
    ++i;
  }
  return false;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool IsFormUrlEncoded(std::string_view v) {
  size_t i = 0;
  SkipOws(v, i);
  std::string_view type, subtype;
  if (!Token(v, i, type) || i >= v.size() || v[i] != '/') return false;
  ++i;
  if (!Token(v, i, subtype)) return false;
  if (!EqualsNoCase(type, "application") || !EqualsNoCase(subtype, "x-www-form-urlencoded")) return false;
  // parameters = *( OWS ";" OWS [ parameter ] ), parameter = token "=" ( token / quoted-string )
  while (true) {
    // Each pass consumes one ';', so the loop ends. "; charset=utf-8" passes, and so do empty
    // parameters as in ";;"; a name without '=' is refused.
    SkipOws(v, i);
    if (i == v.size()) return true;
    if (v[i] != ';') return false;
    ++i;
    SkipOws(v, i);
    if (i == v.size() || v[i] == ';') continue;
    std::string_view name, value;
    if (!Token(v, i, name) || i >= v.size() || v[i] != '=') return false;
    ++i;
    if (i < v.size() && v[i] == '"') {
      if (!QuotedString(v, i)) return false;
    } else if (!Token(v, i, value)) {
      return false;
    }
  }
}

bool FormDecode(std::string_view in, std::string& out) {
  out.clear();
  // Decoding never lengthens the text, so this reservation is enough.
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both digits must exist: "%4" is refused, while "%41" gives 4 * 16 + 1 = 65, "A". On
      // failure out keeps what was decoded so far and must not be used.
      if (i + 2 >= in.size()) return false;
      const int hi = HexValue(in[i + 1]), lo = HexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return true;
}

FormFieldResult FormField(std::string_view body, std::string_view name, std::string& value) {
  size_t start = 0;
  std::string key;
  // The bound includes body.size(), so an empty last piece is still examined; start then becomes
  // size + 1 and ends the loop.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(start, end - start);
    const size_t eq = pair.find('=');
    // A broken escape in an earlier field's name spoils the form, but the values of other fields
    // are not decoded.
    if (!FormDecode(pair.substr(0, eq), key)) return FormFieldResult::Malformed;
    if (key == name) {
      if (!FormDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1), value))
        return FormFieldResult::Malformed;
      // The first field of the name wins; later duplicates are not looked at. "data" without '='
      // is found with an empty value.
      return FormFieldResult::Found;
    }
    start = end + 1;
  }
  return FormFieldResult::Absent;
}

PushParse ParsePushForm(std::string_view body) {
  PushParse out;
  std::string data;
  switch (FormField(body, "data", data)) {
    // Form errors set only the error text; faults stay empty, as no document member is to blame.
    case FormFieldResult::Malformed: out.error = "the form body is malformed"; return out;
    case FormFieldResult::Absent: out.error = "the form needs the field data"; return out;
    case FormFieldResult::Found: break;
  }
  return ParsePushDocument(data);
}

PushParse ParsePushDocument(std::string_view data) {
  PushParse out;
  Json push;
  try {
    push = Json::parse(data);
  } catch (const std::exception&) {
    out.error = "data is not JSON";
    out.faults.push_back({"", out.error});
    return out;
  }
  PushMapping mapping = MapPush(push);
  if (mapping.ok()) {
    // Both texts are made before success is declared: a failing dump adds a fault, so the test
    // below refuses the push.
    try {
      out.fetchDocument = mapping.fetch.dump();
      out.pushDocument = push.dump();
    } catch (const Json::exception&) {  // dump() of text that is not UTF-8
      mapping.faults.push_back({"", "data is not valid UTF-8 JSON"});
    }
  }
  if (!mapping.ok()) {
    out.faults = std::move(mapping.faults);
    out.error = out.faults.front().text();
    return out;
  }
  // Key and status are set only here, so a refused push keeps their defaults.
  out.key = std::move(mapping.key);
  out.status = 200;
  return out;
}

}  // namespace mediation
