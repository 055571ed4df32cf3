// The battle scene's navigator: the back key, and scene loads behind an animated loading screen (the
// cover fades in over loadingTime, the bar fills over 3 s and the load starts when it is two-thirds
// full; the new scene's navigator fades the cover out again).
//
// Back, first matching rule: an open generic pop-up closes (resuming a paused game first); an open
// reward notice closes; on the purchase page scene 0 loads; during a fight the game controller is
// asked to pause; otherwise the player is asked whether to leave the game ("YES" quits).
//
// The component must sit outside its loading canvas, which it switches off.
#pragma once

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"

class Navigation : public Behaviour {
 public:
  static inline SceneSingleton<Navigation> Instance;

  Ref<GameObject> canvas;  // the loading screen's canvas
  Ref<Image> loadingScreen;
  Ref<Image> loadingBarFg;
  float loadingTime = 0.6f;
  bool isLoading = false;
  bool autoHideLoadingPanel = true;

  void Awake() override;
  // The scene of this navigator has just loaded: the cover goes away.
  void Start() override;
  // The back key.
  void Update() override;

  void Back();
  // Dropped while a load runs.
  void LoadScene(int level, bool isToAnimate);
  void EndLoad();

 private:
  Routine AnimatedLoad(int level);
  Routine EndOfLoading();
};
