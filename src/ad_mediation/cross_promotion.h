// The cross-promotion tile: another of the studio's games, its name and icon, opening its store page.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

struct CrossPromotionAd {
  std::string appName;
  Sprite icon;
  std::string url;
};

class CrossPrromotionAdHandler : public Behaviour {
 public:
  std::vector<CrossPromotionAd> ads;
  int adIndexToShow = 0;
  bool randomShow = true;
  bool shuffleAds = true;
  float shuffleIntervalInSec = 3;
  Ref<Text> appNameText;
  Ref<Image> iconHolder;
  Ref<Button> urlOpenerBtn;

  void Start() override;
  // Shows the entry to show (a random one when randomShow). With no such entry the tile shows
  // nothing and its button opens nothing.
  void Display();
  bool WantsUpdates() const override { return false; }

 private:
  Routine Rotate();
};

// Keeps the app-open ad away when the player returns from a purchase dialog.
namespace FennockStudio {
class InAppPurchaseButton : public Behaviour {
 public:
  Ref<Button> thisButton;
  void Awake() override;
  bool WantsUpdates() const override { return false; }
};
}  // namespace FennockStudio

// Runs scene-configured actions when its object is shown and hidden.
class EnableDisableEventHandler : public Behaviour {
 public:
  UIEvent onEnable, onDisable;
  void OnEnable() override { onEnable.Invoke(); }
  void OnDisable() override { onDisable.Invoke(); }
  bool WantsUpdates() const override { return false; }
};
