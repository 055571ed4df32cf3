// Fuzzes applying a fetched back-end document onto a configuration, and the redaction of a reply
// before it is logged.
//
// Beyond "no crash": whatever was applied must survive the push document unchanged (so every
// enumeration value, named or not, writes and reads back), and a reply that is JSON must still be
// JSON after redaction, with no credential member left holding anything but the placeholder.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ad_mediation/config_document.h"
#include "ad_mediation/secret_redaction.h"
#include "platform/storage/json.h"

using namespace FennockStudio;

namespace {
MediationConfig Base() {
  MediationConfig c;
  c.appName = "Fuzz";
  c.bundleIdentifier = "com.example.fuzz";
  c.appOpenAd = AppOpenAdNetwork::Admob;
  Placement p;
  p.name = PlacementName::Gameplay;
  p.interstitialAdSequence = {InterstitialAdNetwork::Unity, InterstitialAdNetwork::Admob};
  p.rewardedVideoAdSequence = {RewardedVideoAdNetwork::Admob};
  c.placements = {p};
  c.adIds.applovinSdkKey = "key";
  return c;
}

bool CredentialsLeftOut(const Json& j) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if ((it.key() == "sdk_key" || it.key() == "app_signature") && *it != Json("<left out>")) return false;
      if (!CredentialsLeftOut(*it)) return false;
    }
  } else if (j.is_array()) {
    for (const Json& e : j)
      if (!CredentialsLeftOut(e)) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  MediationConfig c = Base();
  try {
    ConfigDocument::ApplyFetched(text, c, "1.4");
  } catch (const ConfigApplyError&) {
  }
  const MediationConfig back = ConfigDocument::FromPushDocument(ConfigDocument::ToPushDocument(c));
  if (!(back == c)) std::abort();

  const std::string redacted = SecretRedaction::Redact(text);
  bool isJson = true;
  Json original;
  try {
    original = JsonText::Parse(text);
  } catch (const JsonError&) {
    isJson = false;
  }
  if (isJson) {
    Json cleaned;
    try {
      cleaned = JsonText::Parse(redacted);
    } catch (const JsonError&) {
      std::abort();
    }
    if (!CredentialsLeftOut(cleaned)) std::abort();
  }
  return 0;
}
