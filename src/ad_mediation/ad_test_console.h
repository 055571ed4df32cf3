// The developers' ad console: every ad operation of the service, for the placement typed in (its
// index or its name), and the show mechanism chosen from a drop-down. Reached from the mode selection
// when the DEVELOPER_MODE setting is on.
#pragma once

#include <optional>
#include <string>

#include "ad_mediation/ad_config.h"
#include "platform/core/engine.h"
#include "platform/ui/text_input.h"

class Demo : public Behaviour {
 public:
  Ref<InputField> sceneIndexInput;
  Ref<Dropdown> adShowMechanismDropdown;

  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void ShowInterstitial();
  void LoadRewarded();
  void ShowRewarded();
  void ShowAppOpen();
  void ShowMREC();
  void HideMREC();
  void DestroyMREC();
  void LoadScene();

  void Start() override;
  bool WantsUpdates() const override { return false; }

 private:
  // The typed placement: an index or a placement name. A typed text that is neither is logged and
  // nothing is called; an index out of range is the service's own logged miss.
  struct Target {
    std::optional<int> index;
    std::optional<FennockStudio::PlacementName> name;
  };
  std::optional<Target> Typed() const;
  template <class ByIndex, class ByName>
  void Call(const char* what, ByIndex byIndex, ByName byName);
};
