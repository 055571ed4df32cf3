// The two documents of the back-end exchange, and the integrator's configuration file:
//
// - the fetch document (the back end's reply, snake_case keys, every key optional) is applied onto a
//   configuration in a fixed order; a fault in it stops the applying where it is found;
// - the push document (the eleven configuration fields under their own names) is what the service
//   sends back, and also the format of the configuration file shipped with the game.
#pragma once

#include <stdexcept>
#include <string>

#include "ad_mediation/ad_config.h"

namespace FennockStudio {

// A fetched document that cannot be applied (not JSON, a hide rule without numbers, ...). What was
// applied before the fault stays applied.
class ConfigApplyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ConfigDocument {
 public:
  // Applies a fetched document. Empty text changes nothing. appVersion is the running app's version,
  // which a version-bound hide rule is compared with. Throws ConfigApplyError.
  static void ApplyFetched(const std::string& text, MediationConfig& config, const std::string& appVersion);

  // The push document, indented.
  static std::string ToPushDocument(const MediationConfig& config);
  // Reads a push-shaped document (the configuration file): every member is required to have the
  // right type and enumeration members must name a member or hold a number; missing members keep
  // their defaults. Throws ConfigApplyError with the member at fault.
  static MediationConfig FromPushDocument(const std::string& text);
};

}  // namespace FennockStudio
