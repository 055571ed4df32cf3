// The network side of the simulated ad SDKs and what they hold, for the tests and the simulation
// alone. Adapters include only the SDK headers, the surface a real SDK has, so a real SDK plugs in
// where the simulated one was without taking anything from here.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/unity_ads_sdk.h"

namespace admob_sim {
bool isInitialized();
bool raisesEventsOnMainThread();
}  // namespace admob_sim

namespace applovin_sim {
// Delivers a message to the listener as the SDK would. Any thread.
void SendMessageFromNetwork(const std::string& message);
float bannerX();
float bannerY();
bool bannerVisible();
bool testAds();
const std::string& sdkKey();
}  // namespace applovin_sim

namespace unity_ads_sim {
// Reports a load result to a listener as the SDK would. Any thread.
void ReportLoadFromNetwork(const std::string& placementId, bool filled,
                           std::weak_ptr<unity_ads::LoadListener> listener);
// Whether a placement holds a loaded ad.
bool IsLoaded(const std::string& placementId);
}  // namespace unity_ads_sim
