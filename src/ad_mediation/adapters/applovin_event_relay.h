// Sits on the AppLovin listener object and hands the SDK's event messages to the adapter, for as
// long as the adapter exists.
#pragma once

#include <memory>

#include "ad_mediation/adapters/applovin_ads_controller.h"
#include "platform/ads/applovin_sdk.h"
#include "platform/core/engine.h"

namespace FennockStudio {

class ApplovinEventRelay : public Behaviour, public AppLovinEventReceiver {
 public:
  std::weak_ptr<ApplovinAdsController> adapter;
  void onAppLovinEventReceived(const std::string& ev) override {
    if (auto a = adapter.lock()) a->onAppLovinEventReceived(ev);
  }
  bool WantsUpdates() const override { return false; }
};

}  // namespace FennockStudio
