/*
 * Keeps the list of fruits in play, the score and the fail timers. Each frame Update runs
 * CheckBoard, which advances the timers by what the last look at the pile found, looks again when
 * the snapshot no longer holds, and ends with the power-up step. A loss sets hasFailed, which
 * halts all of that until Revive clears it or the scene is loaded anew. New fruits made by
 * SpawnFruit come from the active skin and feed the score, the drop range and the saved record.
 */
#include "fruit_drop/merge_manager.h"

#include <algorithm>

#include "ad_mediation/fennock_ads.h"
#include "fruit_drop/fruit.h"
#include "fruit_drop/input_manager.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/time.h"
#include "platform/render/rendering.h"
#include "platform/storage/file_writer.h"
#include "shell/game_data_manager.h"
#include "shell/toaster.h"
#include "toolkit/feedback/merge_pop.h"
#include "toolkit/feedback/panel_transition.h"
#include "toolkit/material_offset_mover.h"

namespace {
// Returns the shared game data by reference, so a change such as gd.coins -= REVIVE_COINS is seen
// everywhere at once. The code here follows each change with Save().
GameData& Data() { return GameDataManager::Instance().gameData; }
void Save() { GameDataManager::Instance().SaveProgress(); }
}  // namespace

void MergeManager::Awake() {
  // A new board takes over from the one before it, which goes.
  if (Instance && Instance.get() != this) Objects::Destroy(Instance.get());
  Instance.Replace(this);
  spawnedFruits.clear();
  ShowScore();
  UpdateHightScore();
  FennockStudio::FennockAds::Instance()->DestroyMREC(FennockStudio::PlacementName::MainMenu);
}

// With no skins at all the caller gets an empty list, static so that the returned reference stays
// good. Since this runs on every use, a bad saved index is logged once per board and not on each
// call.
const std::vector<Template>& MergeManager::Fruits() const {
  static const std::vector<Template> none;
  if (fruitsSkins.empty()) return none;
  const int32_t index = Data().selectedSkinIndex;
  if (index < 0 || static_cast<size_t>(index) >= fruitsSkins.size()) {
    if (!warnedSkin_) {
      Debug::LogWarning("Skin " + std::to_string(index) + " does not exist; the first skin is used");
      warnedSkin_ = true;
    }
    return fruitsSkins.front().fruitsList;
  }
  return fruitsSkins[static_cast<size_t>(index)].fruitsList;
}

// The index counts from zero, so index 0 is the picture of the fruit of id 1. A negative index, or
// one past the skin's pictures, gives an empty Sprite.
Sprite MergeManager::FruitSprite(int32_t index) const {
  if (fruitsSkins.empty() || index < 0) return {};
  const int32_t skin = Data().selectedSkinIndex;
  const FruitsSkin& s = (skin >= 0 && static_cast<size_t>(skin) < fruitsSkins.size())
                            ? fruitsSkins[static_cast<size_t>(skin)]
                            : fruitsSkins.front();
  return static_cast<size_t>(index) < s.fruitsSprites.size() ? s.fruitsSprites[static_cast<size_t>(index)] : Sprite{};
}

// Null and a fruit already listed are ignored, so registering a fruit twice still counts it once.
void MergeManager::Add(Fruit* fruit) {
  if (fruit && !Contains(fruit)) spawnedFruits.emplace_back(fruit);
}

// Also sweeps out entries whose fruit no longer exists; a null argument does just that sweep.
void MergeManager::Remove(const Fruit* fruit) {
  std::erase_if(spawnedFruits, [fruit](const Ref<Fruit>& r) { return !r || r.get() == fruit; });
}

bool MergeManager::Contains(const Fruit* fruit) const {
  return fruit && std::any_of(spawnedFruits.begin(), spawnedFruits.end(),
                              [fruit](const Ref<Fruit>& r) { return r.get() == fruit; });
}

// The result is a separate list, so a caller may explode fruits while walking it even if
// spawnedFruits changes meanwhile. Its plain pointers don't notice a destroyed fruit, so don't
// keep them across frames.
std::vector<Fruit*> MergeManager::LiveFruits() const {
  std::vector<Fruit*> out;
  for (const Ref<Fruit>& r : spawnedFruits)
    if (Fruit* f = r.get()) out.push_back(f);
  return out;
}

void MergeManager::PlayMergeSound(float pitch) {
  if (!audioSource || !mergeSound) return;
  audioSource->pitch = pitch;
  audioSource->PlayOneShot(mergeSound);
}

void MergeManager::ShowScore() {
  if (scoreText) scoreText->text = std::to_string(score);
  // Fruits behind the fail panel still merge; the panel's score follows them as its best does.
  if (hasFailed && failScoreText) failScoreText->text = std::to_string(score);
}

// Because the template at index i has id i + 1, prevId is itself the index of the next kind:
// prevId 3 takes list[3], makes a fruit of id 4 and scores 6. With ten templates 9 is the last
// valid prevId; 10 returns before any sound or score.
Fruit* MergeManager::SpawnFruit(int32_t prevId, const Vector3& position) {
  const std::vector<Template>& list = Fruits();
  if (prevId < 0 || static_cast<size_t>(prevId) >= list.size()) {
    Debug::LogError("There is no fruit after kind " + std::to_string(prevId));
    return nullptr;
  }
  // The range grows one step per call, whatever the size made: with spawnId 2, making id 5 raises
  // it to 3, and never past maxSpawnId.
  if (prevId + 1 > spawnId && spawnId < maxSpawnId) ++spawnId;
  // The sound climbs with the size of what is made; the largest merges shake the view.
  PlayMergeSound(MergePop::Pitch(prevId + 1));
  if (const Camera* cam = Camera::main())
    MergePop::Shake(prevId + 1, static_cast<int>(list.size()), cam->orthographicSize * 2);
  GameObject* go = list[static_cast<size_t>(prevId)].Instantiate(position, Quat::identity);
  Fruit* fruit = go ? go->GetComponent<Fruit>() : nullptr;
  if (fruit) {
    fruit->SwitchToNormalPhysics();
    fruit->Initialize(true);
    Add(fruit);
  }
  score = Mathf::SaturatingAdd(score, 2 * prevId);
  ShowScore();
  UpdateHightScore();
  return fruit;
}

// Saves only when the record is beaten; an equal score writes nothing. The labels are refreshed
// either way, which is how Awake shows the stored record.
void MergeManager::UpdateHightScore() {
  GameData& gd = Data();
  if (gd.highScore < score) {
    gd.highScore = score;
    Save();
  }
  for (const Ref<Text>& label : highScoreText)
    if (Text* t = label.get()) t->text = std::to_string(gd.highScore);
}

void MergeManager::Update() { CheckBoard(); }

void MergeManager::CheckBoard() {
  if (hasFailed) return;
  const float dt = Time::deltaTime();
  // Both timers go by the flags of the previous frame's look, so time starts counting the frame
  // after a fruit is found above a line.
  if (canShowFailLine) {
    warningCounter += dt;
    if (warningCounter >= warningDuration && failLine) failLine->SetActive(true);
  }
  if (canFail) {
    failCounter += dt;
    if (failCounter >= failDuration) {
      // Set before the routine starts: later frames turn back at the top, so one loss runs
      // FailRoutine once.
      hasFailed = true;
      StartCoroutine(FailRoutine());
      return;
    }
  }
  // The timers above run every frame; which fruits rest where only changes when something moved.
  if (!pile_.Holds(spawnedFruits, warningPosY, failPosY)) {
    pileAboveWarning_ = pileAboveFail_ = false;
    for (const Ref<Fruit>& r : spawnedFruits) {
      Fruit* f = r.get();
      if (!f || !f->HasLiveBody() || !f->coll) continue;
      // A fruit still falling or bouncing past the lines is skipped; it counts once its speed is
      // down to RESTING_SPEED.
      if (Vec2::Magnitude(f->rb->velocity()) > RESTING_SPEED) continue;
      // The fruit's top edge decides, not its centre: a centre at y 3 with bounds 1 high gives
      // 3.5, which is above a line at 3.4.
      const float top = f->transform().position().y + f->coll->bounds().size.y * 0.5f;
      if (top > warningPosY) pileAboveWarning_ = true;
      if (top > failPosY) pileAboveFail_ = true;
    }
    pile_.Take(spawnedFruits, warningPosY, failPosY);
  }
  canShowFailLine = pileAboveWarning_;
  canFail = pileAboveFail_;
  // Only an unbroken stay loses the game: one look with nothing resting above the fail height puts
  // the timer back to zero.
  if (!canFail) failCounter = 0;
  if (!canShowFailLine) {
    if (failLine) failLine->SetActive(false);
    warningCounter = 0;
  }
  // Comes last, after the returns for a lost game, so an armed power-up does not act on a board
  // that has failed.
  PowerUpStep();
}

Routine MergeManager::FailRoutine() {
  if (GameObject* ti = timelyInterstitial.get()) Objects::Destroy(ti);
  co_await WaitForSeconds(0.1f);
  UpdateHightScore();
  GameData& gd = Data();
  gd.failCount = Mathf::SaturatingAdd(gd.failCount, 1);
  // Needed even after UpdateHightScore, which saves nothing when the record stands; the fail count
  // would otherwise stay unsaved.
  Save();
  ShowScore();  // the fail panel's label with the board's
  if (failPanel) failPanel->SetActive(true);
  Debug::Log("Game over: score " + std::to_string(score) + ", high score " + std::to_string(gd.highScore) +
             ", fail count " + std::to_string(gd.failCount));
  co_await WaitForSeconds(1.0f);
}

void MergeManager::ReviveWithCoins() {
  GameData& gd = Data();
  // Exactly REVIVE_COINS is enough and leaves 0. The payment is saved before the board changes.
  if (gd.coins >= REVIVE_COINS) {
    gd.coins -= REVIVE_COINS;
    Save();
    Revive("with " + std::to_string(REVIVE_COINS) + " coins, " + std::to_string(gd.coins) + " left");
    return;
  }
  Debug::Log("Revive refused: " + std::to_string(gd.coins) + " coins");
  Toaster::Show(ToastType::WARNING, NO_COINS_TEXT, 1.5f);
}

void MergeManager::ReviveWithAds() {
  auto* ads = FennockStudio::FennockAds::Instance();
  if (ads && ads->IsRewardedVideoLoaded(FennockStudio::PlacementName::Gameplay)) {
    // The reward may come after the scene has changed, so the callback holds a Ref and does
    // nothing if the board is gone.
    ads->ShowRewardedVideo(FennockStudio::PlacementName::Gameplay, [board = Ref<MergeManager>(this)] {
      if (MergeManager* m = board.get()) m->Revive("with a video");
    });
    return;
  }
  Debug::Log("Revive refused: no rewarded video");
  Toaster::Show(ToastType::WARNING, NO_VIDEO_TEXT, 1.5f);
}

void MergeManager::Revive(const std::string& how) {
  // The next CheckBoard sets canFail again from the pile flags; clearing it here just keeps that
  // frame from adding to the timer.
  canFail = false;
  hasFailed = false;
  // A paid revive gets the whole fail time to clear the pile; with the old timer a fruit still
  // resting above the line would end the game again in the next frame.
  failCounter = 0;
  // Fruits under a scrolling texture are the scene's decoration, not small fruits to clear.
  std::vector<Fruit*> small;
  for (Fruit* f : LiveFruits())
    if (f->Id() <= 2 && !f->isOnSpawnPoint && !f->HasCollided && !f->GetComponentInParent<MaterialOffsetMover>())
      small.push_back(f);
  int removed = 0;
  for (Fruit* f : small)
    if (f->Explode()) {
      PlayMergeSound();
      ++removed;
    }
  PanelTransition::SetShown(failPanel.get(), false);
  Debug::Log("Revived " + how + "; " + std::to_string(removed) + " small fruits removed");
}

void MergeManager::PlayAgain() {
  Debug::Log("Play again");
  // Nothing is saved here because UpdateHightScore has already saved a beaten record.
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}

void MergeManager::MainMenu() {
  Debug::Log("Back to the menu");
  // Leaving keeps what quitting keeps: the record and the preferences are on disk before the scene goes.
  Save();
  PlayerPrefs::Save();
  if (FileWriter* writer = Engine::Get().FindService<FileWriter>()) writer->Flush();
  SceneManager::LoadScene(MAIN_MENU_SCENE);
}
