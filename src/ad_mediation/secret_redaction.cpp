#include "ad_mediation/secret_redaction.h"

namespace FennockStudio {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// End of the string token that starts at text[at] == '"' (one past its closing quote, or the end of
// the text when it is cut off).
size_t StringEnd(std::string_view t, size_t at) {
  size_t i = at + 1;
  while (i < t.size()) {
    if (t[i] == '\\')
      i += 2;
    else if (t[i] == '"')
      return i + 1;
    else
      ++i;
  }
  return t.size();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The content of a string token, with escapes resolved as far as a member name needs (ASCII).
std::string Decode(std::string_view token) {
  std::string out;
  size_t end = token.size();
  if (end >= 2 && token.back() == '"' && token[end - 2] != '\\') --end;
  for (size_t i = 1; i < end; ++i) {
    char c = token[i];
    if (c != '\\' || i + 1 >= end) {
      out += c;
      continue;
    }
    const char e = token[++i];
    if (e == 'u' && i + 4 < end) {
      int v = 0;
      bool ok = true;
      for (int k = 1; k <= 4; ++k) {
        const int h = HexValue(token[i + static_cast<size_t>(k)]);
        if (h < 0) ok = false;
        v = v * 16 + (h < 0 ? 0 : h);
      }
      if (ok) {
        out += v < 0x80 ? static_cast<char>(v) : '?';
        i += 4;
        continue;
      }
    }
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      default: out += e; break;
    }
  }
  return out;
}

// End of the value that starts at text[at] (a string, a nested object or array, or a bare word).
size_t ValueEnd(std::string_view t, size_t at) {
  if (at >= t.size()) return at;
  if (t[at] == '"') return StringEnd(t, at);
  if (t[at] == '{' || t[at] == '[') {
    int depth = 0;
    size_t i = at;
    while (i < t.size()) {
      const char c = t[i];
      if (c == '"') {
        i = StringEnd(t, i);
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if (c == '}' || c == ']') {
        if (--depth == 0) return i + 1;
      }
      ++i;
    }
    return t.size();
  }
  size_t i = at;
  while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && !IsBlank(t[i])) ++i;
  return i;
}

bool IsSecretName(const std::string& name) { return name == "sdk_key" || name == "app_signature"; }

}  // namespace

std::string SecretRedaction::Redact(std::string_view t) {
  std::string out;
  out.reserve(t.size());
  size_t i = 0;
  while (i < t.size()) {
    if (t[i] != '"') {
      out += t[i++];
      continue;
    }
    const size_t end = StringEnd(t, i);
    const std::string_view token = t.substr(i, end - i);
    out.append(token);
    i = end;
    if (!IsSecretName(Decode(token))) continue;
    size_t j = i;
    while (j < t.size() && IsBlank(t[j])) ++j;
    if (j >= t.size() || t[j] != ':') continue;
    ++j;
    while (j < t.size() && IsBlank(t[j])) ++j;
    if (j >= t.size()) continue;
    out.append(t.substr(i, j - i));
    out += LEFT_OUT;
    i = ValueEnd(t, j);
  }
  return out;
}

}  // namespace FennockStudio
