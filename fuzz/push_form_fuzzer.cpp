// Fuzzes what the back end does with a push before it stores anything: the Content-Type check, the
// application/x-www-form-urlencoded decoder and the push parse (field "data" -> push document ->
// app key and fetch document), all in apps/mediation-server/form_body.cpp.
//
// Input: a Content-Type value, a newline, then the request body. The body is parsed as it is and,
// when it does not start with "data=", also as the form "data=<the body percent-encoded>", so that
// JSON inputs reach the mapping.
//
// Beyond "no crash":
//   - a media type taken is application/x-www-form-urlencoded, ending there or followed by white
//     space or ';';
//   - decoding never grows the text, and encoding what was decoded decodes back to it;
//   - a push taken (200) has a fetch document with every served key, hide_ads 0 or 1, a
//     serving_affected_version that is a decimal text ("0" or the pushed one), and its stored push
//     document names the same app; a push refused (400) says why.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "form_body.h"

using namespace mediation;

namespace {
void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

std::string PercentEncode(std::string_view in) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : in) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool IsDecimalVersion(const std::string& v) {
  size_t i = 0;
  while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i;
  if (i == 0) return false;
  if (i == v.size()) return true;
  if (v[i] != '.' || i + 1 == v.size()) return false;
  for (++i; i < v.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
  return true;
}

void CheckMediaType(std::string_view type) {
  if (!IsFormUrlEncoded(type)) return;
  size_t i = 0;
  while (i < type.size() && (type[i] == ' ' || type[i] == '\t')) ++i;
  constexpr std::string_view kType = "application/x-www-form-urlencoded";
  Require(type.size() - i >= kType.size(), "a taken media type is long enough");
  for (size_t k = 0; k < kType.size(); ++k)
    Require(std::tolower(static_cast<unsigned char>(type[i + k])) == kType[k],
            "a taken media type names the form type");
  const size_t after = i + kType.size();
  Require(after == type.size() || type[after] == ' ' || type[after] == '\t' || type[after] == ';',
          "a taken media type ends after its subtype");
}

void CheckDecode(std::string_view body) {
  std::string decoded;
  if (!FormDecode(body, decoded)) return;
  Require(decoded.size() <= body.size(), "decoding never grows the text");
  std::string again;
  Require(FormDecode(PercentEncode(decoded), again) && again == decoded, "encode then decode gives the decoded text");
}

void CheckPush(std::string_view body) {
  const PushParse p = ParsePushForm(body);
  if (p.status != 200) {
    Require(p.status == 400 && !p.error.empty(), "a refused push says why");
    return;
  }
  const Json fetch = Json::parse(p.fetchDocument);
  for (const char* key : {"hide_ads", "serving_affected_version", "ad_show_mechanism", "app_open_ad",
                          "app_open_after_inter_status", "scenes", "ids"})
    Require(fetch.contains(key), "the fetch document has every served key");
  Require(fetch["hide_ads"] == 0 || fetch["hide_ads"] == 1, "hide_ads is 0 or 1");
  Require(fetch["serving_affected_version"].is_string() &&
              IsDecimalVersion(fetch["serving_affected_version"].get<std::string>()),
          "serving_affected_version is a decimal text");
  Require(fetch["scenes"].is_array() && fetch["ids"].is_object(), "scenes is a list and ids an object");
  const Json push = Json::parse(p.pushDocument);
  const AppKey key = KeyOfPush(push);
  Require(key.bundleId == p.key.bundleId && key.platform == p.key.platform, "the stored push names the same app");
  Require(FetchDocumentFromPush(push).dump() == p.fetchDocument, "the stored push maps to the served document");
  const auto* version = push.contains("stopShowingAdsVersion") && push["stopShowingAdsVersion"].is_string()
                            ? &push["stopShowingAdsVersion"]
                            : nullptr;
  Require(fetch["serving_affected_version"] == (version ? *version : Json("0")),
          "the version served is the one pushed, or 0");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const size_t nl = in.find('\n');
  const std::string_view type = nl == std::string_view::npos ? in : in.substr(0, nl);
  const std::string_view body = nl == std::string_view::npos ? in : in.substr(nl + 1);
  CheckMediaType(type);
  CheckDecode(body);
  CheckPush(body);
  if (body.substr(0, 5) != "data=") CheckPush("data=" + PercentEncode(body));
  return 0;
}
