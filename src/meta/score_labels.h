// The labels that show numbers: the coin balance on the battle screens and on the purchase page, the
// score and best score of the battle display and of the game-over page, a number with its icon, and
// the remove-ads button. (The floating score label is the toolkit's PointPopUpView.)
// Each registers a class-wide instance; the class-wide updates do nothing when there is none.
#pragma once

#include <string>

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"
#include "platform/render/animator.h"
#include "platform/ui/interface_layer.h"

// A score as a decimal number, without a fractional part when it is whole.
std::string ScoreText(double score);

// The battle screens' coin label. The newest one registers (each page brings its own).
class UIGamePlayCurrency : public Behaviour {
 public:
  static inline SceneSingleton<UIGamePlayCurrency> Instance;
  Ref<Text> currencyText;
  void Awake() override { Instance.Replace(this); }  // the newest wins
  bool WantsUpdates() const override { return false; }
  static void UpdateCurrency(int balance);
};

// The purchase page's coin label. The first one registers.
class UIPurchasePageCurrency : public Behaviour {
 public:
  static inline SceneSingleton<UIPurchasePageCurrency> Instance;
  Ref<Text> currencyText;
  Ref<Animator> anim;
  void Awake() override { Instance.Register(this); }
  bool WantsUpdates() const override { return false; }
  static void UpdateCurrency(int balance);
  static void NotEnoughCurrency();
};

class UIGamePlayScore : public Behaviour {
 public:
  static inline SceneSingleton<UIGamePlayScore> Instance;
  Ref<Text> currentScoreText;
  Ref<Text> bestScoreText;
  void Awake() override { Instance.Register(this); }
  bool WantsUpdates() const override { return false; }
  // Both answer the label they wrote (nullptr without an instance).
  static Text* UpdateCurrentScore(double score);
  static Text* UpdateBestScore(int score);
};

class UIGameOverScore : public Behaviour {
 public:
  static inline SceneSingleton<UIGameOverScore> Instance;
  Ref<Text> currentScoreText, currentScoreText2;
  Ref<Text> bestScoreText, bestScoreText2;
  void Awake() override { Instance.Register(this); }
  bool WantsUpdates() const override { return false; }
  // Both labels of a kind; they answer the first.
  static Text* UpdateCurrentScore(double score);
  static Text* UpdateBestScore(int score);  // "BEST 7"
};

class UIRemoveAd : public Behaviour {
 public:
  static inline SceneSingleton<UIRemoveAd> instance;
  Ref<GameObject> button;
  void Awake() override { instance.Register(this); }
  bool WantsUpdates() const override { return false; }
  void RemoveButton();
  void ShowButton();
};

// A number with an icon kept just left of it as the number grows.
class UIScore : public Behaviour {
 public:
  Ref<GameObject> icon;
  Ref<Text> text;
  float textSize = 20;  // width of one character
  float xOffset = 0;
  float x = 0;
  int length = 0;  // the character count last laid out
  void Update() override;
};
