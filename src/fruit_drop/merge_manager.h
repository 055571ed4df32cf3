// The fruit-drop board: the fruits in play, the score and the drop range, and the fail logic. Every
// frame it looks for resting fruits above the warning and fail heights; a pile that stays above the
// fail height for failDuration seconds loses the game, which the player may revive (coins or a
// rewarded video), play again or leave. An armed power-up acts on the board from its per-frame check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/scene_singleton.h"
#include "platform/core/static_event.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"
#include "fruit_drop/pile_snapshot.h"

class Fruit;
class InputManager;

// The armed power-up; nothing is armed while Cenceled.
enum class Operation { Cenceled = 0, Destroy = 1, Upgrade = 2, DestroyGroup = 3 };

// How a power-up is paid for: coins (the refill panels' coin buttons), a saved charge (the power-up
// buttons) or a rewarded video (the refill panels' video buttons).
struct PowerUpPayment {
  enum class Kind { Coins, Charge, Video };
  Kind kind = Kind::Charge;
  int32_t coins = 0;  // the price, when paid with coins

  static PowerUpPayment Coins(int32_t price) { return {Kind::Coins, price}; }
  static PowerUpPayment Charge() { return {Kind::Charge, 0}; }
  static PowerUpPayment Video() { return {Kind::Video, 0}; }
};

// What the board tells the screen about a power-up.
struct PowerUpEvent {
  enum class Stage {
    Refused,  // the payment was refused before anything was spent
    Armed,    // paid and armed
    Aiming,   // a tap power-up waits for its fruit (every frame until the tap)
    Acted,    // the power-up step ran the effect and saved its tutorial flag
    Ended,    // an effect disarmed it; drops resume a second later
  };
  Stage stage;
  Operation op;
  PowerUpPayment payment;  // how it was paid (Refused, Armed)
};

// One look of the fruits: the template at index i is the fruit of id i + 1.
struct FruitsSkin {
  std::string name;
  std::vector<Template> fruitsList;
  std::vector<Sprite> fruitsSprites;  // each template's picture, by the same index (the next-fruit preview)
};

class MergeManager : public Behaviour {
 public:
  static inline SceneSingleton<MergeManager> Instance;
  static constexpr int32_t REVIVE_COINS = 100;
  static constexpr float RESTING_SPEED = 0.1f;  // units per second; faster fruits never count
  static constexpr const char* MAIN_MENU_SCENE = "MainMenu";
  static constexpr const char* NO_COINS_TEXT = "You don't have enough coins right now. Try again!";
  static constexpr const char* NO_VIDEO_TEXT = "Video not available right now. Try again!";

  // Scene settings.
  std::string menuSceneName;
  Ref<GameObject> failPanel;
  Ref<GameObject> failLine;
  Ref<Text> failScoreText;
  std::vector<Ref<Text>> highScoreText;
  Ref<Text> scoreText;
  Ref<GameObject> timelyInterstitial;
  Ref<AudioSource> audioSource;
  AudioClip mergeSound;
  int32_t maxSpawnId = 1;
  float warningPosY = 0;
  float failPosY = 0;
  float failDuration = 2;
  float warningDuration = 1;
  std::vector<FruitsSkin> fruitsSkins;
  Ref<InputManager> inputManager;
  Template bombObj;

  // Run-time state.
  std::vector<Ref<Fruit>> spawnedFruits;  // every fruit in play, the held fruit included
  int32_t spawnId = 1;
  int32_t score = 0;
  float failCounter = 0;
  float warningCounter = 0;
  bool hasFailed = false;
  bool canShowFailLine = false;
  bool canFail = false;
  Operation operation = Operation::Cenceled;

  // The active skin's templates, read anew on every use. A saved skin index outside the list uses
  // the first skin.
  const std::vector<Template>& Fruits() const;
  Sprite FruitSprite(int32_t index) const;
  int32_t SpawnId() const { return spawnId; }

  // Creates the fruit that follows kind prevId at a position, as a merge does: grows the drop range
  // by one kind at most, scores 2 x prevId. Nothing is made (nullptr) past the end of the templates.
  Fruit* SpawnFruit(int32_t prevId, const Vector3& position);
  void UpdateHightScore();
  void ReviveWithCoins();
  void ReviveWithAds();
  void PlayAgain();
  void MainMenu();

  void Add(Fruit* fruit);
  void Remove(const Fruit* fruit);
  bool Contains(const Fruit* fruit) const;
  // Fruits in play that still exist.
  std::vector<Fruit*> LiveFruits() const;

  // Power-ups (merge_manager_power_ups.cpp). The tap power-ups need a fruit besides the held one,
  // so each payment asks for two fruits in play.
  static constexpr int32_t SMALL_GROUP_MAX_ID = 2;
  static constexpr float DROP_RESUME_DELAY = 1.0f;
  static constexpr float BOMB_FLIGHT_TIME = 1.0f;
  static constexpr float BOMB_SHAKE = 0.02f;  // of the view's height
  static inline const Vector3 BOMB_START{-5.0f, -10.0f, 0.0f};
  int FruitsInPlay() const { return static_cast<int>(LiveFruits().size()); }
  // Why the power-up has nothing to act on, or "" when it has: the tap power-ups need a fruit besides
  // the held one, the group a fruit of id SMALL_GROUP_MAX_ID or less on the board. A power-up with
  // nothing to act on is refused before anything is spent.
  std::string WhyNoTarget(Operation op) const;
  // The one way a power-up is armed. Coins are refused when there are too few of them or too few
  // fruits, and a video when the power-up has nothing to act on (before the video is shown); the
  // board then tells Refused and spends nothing. A charge is taken as it is: the power-up buttons
  // decide beforehand whether one is there to spend. A video arms when its reward is earned.
  void Arm(Operation op, PowerUpPayment payment);
  // Subscribers hear every stage of every power-up, synchronously (the screen shows and hides its
  // panels from them).
  StaticEvent<const PowerUpEvent&> powerUpEvents;
  // Coin buttons of the refill panels.
  void DestroySpecific(int32_t coins);
  void DestroySmallSpecific(int32_t coins);
  void UpgradeSpecific(int32_t coins);
  // The effects. Each disarms the power-up and lets drops resume a second later.
  void DestroyFruit(Fruit* fruit);
  // A fruit of id k becomes one of id k + 2, or of the largest kind near the end of the list.
  void UpgradeFruit(Fruit* fruit);
  // Removes every fruit of id max or less but the held one.
  void DestroySmallestLevel(int32_t max);

  void Awake() override;
  void Update() override;

 private:
  void CheckBoard();
  void PowerUpStep();
  Fruit* TappedFruit() const;
  std::vector<Fruit*> SmallGroup(int32_t max) const;
  std::string WhyRefused(Operation op, const PowerUpPayment& payment) const;
  // Spends an accepted payment (a video's once its reward is earned) and arms op.
  void ArmPaid(Operation op, const PowerUpPayment& payment);
  void Tell(PowerUpEvent::Stage stage, Operation op, PowerUpPayment payment = {});
  void SendBomb(Fruit& target);
  void EndPowerUp(Operation op);
  Routine ResumeDrops();
  Routine FailRoutine();
  void Revive(const std::string& how);
  void ShowScore();
  void PlayMergeSound(float pitch = 1.0f);

  mutable bool warnedSkin_ = false;
  // The last look at the resting fruits and what it found above the warning and fail heights.
  PileSnapshot pile_;
  bool pileAboveWarning_ = false, pileAboveFail_ = false;
};
