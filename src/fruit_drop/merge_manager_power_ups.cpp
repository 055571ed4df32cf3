// The board's part of the power-ups: arming with every payment, the per-frame step that waits for
// the player's tap, and the three effects.
#include <algorithm>

#include "ad_mediation/fennock_ads.h"
#include "fruit_drop/fruit.h"
#include "fruit_drop/input_manager.h"
#include "fruit_drop/merge_manager.h"
#include "fruit_drop/power_up.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/tween.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/rendering.h"
#include "platform/ui/event_system.h"
#include "shell/game_data_manager.h"
#include "toolkit/feedback/camera_shake.h"

namespace {
GameData& Data() { return GameDataManager::Instance().gameData; }
void Save() { GameDataManager::Instance().SaveProgress(); }
std::string Named(Operation op) { return std::string("Power-up ") + PowerUp::Name(op); }
}  // namespace

void MergeManager::DestroySpecific(int32_t coins) { Arm(Operation::Destroy, PowerUpPayment::Coins(coins)); }
void MergeManager::DestroySmallSpecific(int32_t coins) { Arm(Operation::DestroyGroup, PowerUpPayment::Coins(coins)); }
void MergeManager::UpgradeSpecific(int32_t coins) { Arm(Operation::Upgrade, PowerUpPayment::Coins(coins)); }

void MergeManager::Tell(PowerUpEvent::Stage stage, Operation op, PowerUpPayment payment) {
  powerUpEvents.Invoke(PowerUpEvent{stage, op, payment});
}

// The held fruit counts as one of the two. With a held fruit of id 1 and one of id 5 on the board,
// the tap power-ups have a target but the group has none.
std::string MergeManager::WhyNoTarget(Operation op) const {
  if (FruitsInPlay() < 2) return "too few fruits";
  if (op == Operation::DestroyGroup && SmallGroup(SMALL_GROUP_MAX_ID).empty()) return "no small fruits";
  return "";
}

// WhyNoTarget and DestroySmallestLevel both use this filter, so the check and the effect agree on
// which fruits are small.
std::vector<Fruit*> MergeManager::SmallGroup(int32_t max) const {
  std::vector<Fruit*> group;
  for (Fruit* f : LiveFruits())
    if (f->Id() <= max && !f->isOnSpawnPoint) group.push_back(f);
  return group;
}

std::string MergeManager::WhyRefused(Operation op, const PowerUpPayment& payment) const {
  switch (payment.kind) {
    case PowerUpPayment::Kind::Coins:
      // A balance equal to the price passes. This check comes first so that the log shows both
      // numbers; WhyNoTarget then adds the group's need for a small fruit.
      if (FruitsInPlay() < 2 || Data().coins < payment.coins)
        return std::to_string(Data().coins) + " coins, " + std::to_string(FruitsInPlay()) + " fruits";
      return WhyNoTarget(op);
    case PowerUpPayment::Kind::Video:
      // With nothing to aim at, a tap power-up armed after the video could never act.
      return WhyNoTarget(op);
    case PowerUpPayment::Kind::Charge: break;
  }
  return "";
}

void MergeManager::Arm(Operation op, PowerUpPayment payment) {
  if (const std::string refused = WhyRefused(op, payment); !refused.empty()) {
    Debug::Log(Named(op) + " refused: " + refused);
    Tell(PowerUpEvent::Stage::Refused, op, payment);
    return;
  }
  if (payment.kind != PowerUpPayment::Kind::Video) {
    ArmPaid(op, payment);
    return;
  }
  // The payment is copied and the board held by Ref, since the reward arrives after Arm has
  // returned and perhaps after the board has gone.
  auto rewarded = [self = Ref<MergeManager>(this), op, payment] {
    if (MergeManager* board = self.get()) board->ArmPaid(op, payment);
  };
  FennockStudio::FennockAds::Instance()->ShowRewardedVideo(FennockStudio::PlacementName::Gameplay, rewarded);
}

// Runs only after Arm has accepted the payment, so it checks nothing itself. The operation is set
// before Armed is told, so a subscriber that looks at the board finds it armed.
void MergeManager::ArmPaid(Operation op, const PowerUpPayment& payment) {
  operation = op;
  GameData& gd = Data();
  std::string paid = "a video";
  if (payment.kind == PowerUpPayment::Kind::Coins) {
    gd.coins -= payment.coins;
    paid = std::to_string(payment.coins) + " coins, " + std::to_string(gd.coins) + " left";
  } else if (payment.kind == PowerUpPayment::Kind::Charge) {
    // A reference into the game data: the subtraction changes the stored count itself, and the
    // Save below keeps it.
    int32_t& charges = PowerUp::Charges(gd, op);
    charges -= 1;
    paid = "a charge, " + std::to_string(charges) + " left";
  }
  if (payment.kind != PowerUpPayment::Kind::Video) Save();
  Tell(PowerUpEvent::Stage::Armed, op, payment);
  Debug::Log(Named(op) + " armed with " + paid);
}

// The group needs no tap and acts on the first check after arming. The tap power-ups repeat Aiming
// each frame until the effect disarms them; for a bomb that is at its landing, not at the tap.
// Subscribers hear Ended before Acted for the bomb and the upgrade, but Acted before Ended for the
// group.
void MergeManager::PowerUpStep() {
  if (operation == Operation::Cenceled) return;
  if (operation == Operation::DestroyGroup) {
    DestroySmallestLevel(SMALL_GROUP_MAX_ID);
    return;
  }
  Tell(PowerUpEvent::Stage::Aiming, operation);
  Fruit* fruit = TappedFruit();
  if (!fruit) return;
  if (operation == Operation::Destroy) {
    SendBomb(*fruit);
    return;
  }
  UpgradeFruit(fruit);
  Data().UpgradeItemTutorial = true;
  Save();
  Tell(PowerUpEvent::Stage::Acted, Operation::Upgrade);
}

// The button counts only in the frame it goes down, so holding a finger on a fruit is one tap. The
// point is taken from screen to world coordinates, and its depth dropped, before the 2D physics is
// asked what lies there.
Fruit* MergeManager::TappedFruit() const {
  Camera* cam = Camera::main();
  // A press on a widget (a button over the box) aims at the widget, not at a fruit under it.
  if (!Input::GetMouseButtonDown(0) || !cam || EventSystem::IsPressOverGameObject()) return nullptr;
  const Vector3 world = cam->ScreenToWorldPoint(Input::mousePosition());
  Collider2D* hit = Physics2D::OverlapPoint({world.x, world.y});
  Fruit* fruit = hit ? hit->gameObject()->GetComponent<Fruit>() : nullptr;
  // The held fruit is no target, nor one already merging, whose merge would make a second fruit
  // beside the power-up's.
  if (!fruit || fruit->isOnSpawnPoint || fruit->HasCollided || !Contains(fruit)) return nullptr;
  return fruit;
}

// The bomb flies to where the target was at the tap, but the landing acts on the fruit itself,
// wherever it has rolled by then. Board and fruit are held by Ref because either may go during the
// flight.
void MergeManager::SendBomb(Fruit& target) {
  Ref<MergeManager> self(this);
  Ref<Fruit> aim(&target);
  // The power-up stays armed until a bomb arrives, so each tap of the flight sends one more.
  auto land = [self, aim] {
    MergeManager* board = self.get();
    Fruit* fruit = aim.get();
    if (!board) return;
    // A target that merged or went meanwhile costs nothing: the power-up stays armed for another tap.
    if (!fruit || !board->Contains(fruit) || fruit->HasCollided) {
      Debug::Log("Power-up remove one: the bomb's fruit is gone");
      return;
    }
    board->DestroyFruit(fruit);
    if (const Camera* cam = Camera::main()) CameraShake::Shake(BOMB_SHAKE * cam->orthographicSize * 2);
    Data().removeItemTutorial = true;
    Save();
    board->Tell(PowerUpEvent::Stage::Acted, Operation::Destroy);
  };
  GameObject* bomb = bombObj ? bombObj.Instantiate(BOMB_START, Quat::identity) : nullptr;
  if (!bomb) {
    Debug::LogError("There is no bomb template; the fruit goes at once");
    land();
    return;
  }
  Transform& t = bomb->transform();
  t.SetLocalScale(Vector3(0.1f));
  Ref<GameObject> bombRef(bomb);
  // Growing for 0.75 s and shrinking for 0.25 s together fill BOMB_FLIGHT_TIME of 1 s; change them
  // together, or the shrinking won't end as the bomb lands.
  Tweens::DOScale(t, 1.5f, 0.75f).OnComplete([bombRef] {
    if (GameObject* b = bombRef.get()) Tweens::DOScale(b->transform(), 0.2f, 0.25f);
  });
  Tweens::DOMove(t, target.transform().position(), BOMB_FLIGHT_TIME).OnComplete([bombRef, land] {
    if (GameObject* b = bombRef.get()) Objects::Destroy(b);
    land();
  });
}

// Disarms and ends the power-up even when the fruit is no longer on the board, so drops still
// resume.
void MergeManager::DestroyFruit(Fruit* fruit) {
  operation = Operation::Cenceled;
  if (fruit && Contains(fruit)) {
    // Read before Explode, which removes the fruit, because the log line below needs it.
    const int32_t id = fruit->Id();
    if (fruit->Explode()) {
      PlayMergeSound();
      Debug::Log("Power-up remove one: fruit " + std::to_string(id) + " removed");
    }
  }
  EndPowerUp(Operation::Destroy);
}

void MergeManager::UpgradeFruit(Fruit* fruit) {
  operation = Operation::Cenceled;
  if (fruit && Contains(fruit) && !fruit->HasCollided) {
    const int32_t from = fruit->Id();
    // The template after the next one: two kinds up. Nothing lies beyond the largest kind.
    const int32_t index = std::min(from + 1, static_cast<int32_t>(Fruits().size()) - 1);
    // Made before the old fruit explodes, as it takes that fruit's position.
    const Fruit* made = SpawnFruit(index, fruit->transform().position());
    fruit->Explode();
    PlayMergeSound();
    if (made) Debug::Log("Power-up upgrade: fruit " + std::to_string(from) + " made " + std::to_string(made->Id()));
  }
  EndPowerUp(Operation::Upgrade);
}

void MergeManager::DestroySmallestLevel(int32_t max) {
  // Disarmed first, or PowerUpStep would run the group again in the next frame.
  operation = Operation::Cenceled;
  int removed = 0;
  for (Fruit* f : SmallGroup(max))
    if (f->Explode()) {
      PlayMergeSound();
      ++removed;
    }
  Data().removeGroupTutorial = true;
  Save();
  Tell(PowerUpEvent::Stage::Acted, Operation::DestroyGroup);
  EndPowerUp(Operation::DestroyGroup);
  Debug::Log("Power-up remove group: " + std::to_string(removed) + " small fruits removed");
}

void MergeManager::EndPowerUp(Operation op) {
  // An effect in the frame that armed it leaves the drop control no armed frame to stop in.
  if (InputManager* input = inputManager.get()) input->canDrop = false;
  StartCoroutine(ResumeDrops());
  Tell(PowerUpEvent::Stage::Ended, op);
}

// The drop control is looked up again after the wait, as it may have gone in that second.
Routine MergeManager::ResumeDrops() {
  co_await WaitForSeconds(DROP_RESUME_DELAY);
  if (InputManager* input = inputManager.get()) input->canDrop = true;
}
