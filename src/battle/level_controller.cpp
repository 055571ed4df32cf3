/*
 * Carries a battle from the saved level number to its result. Awake prepares the saved progress,
 * OnEnable builds the level from it, DoStartFight opens the fight, and CheckForGameOver looks for
 * a side with no living units. The result then waits in a coroutine before LevelFinished reports
 * it and, after a win, moves the progress on. Two saved values run side by side: LEVEL_KEY picks
 * the layout and can wrap, while LEVEL_NO_KEY keeps counting up.
 */
#include "battle/level_controller.h"

#include <algorithm>

#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/game_controller.h"
#include "battle/global_data.h"
#include "battle/grid_view.h"
#include "battle/level_view.h"
#include "battle/marge_controller.h"
#include "battle/player_controller.h"
#include "battle/player_view.h"
#include "meta/store_manager.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"

namespace {
// Writes a chart as (count, value) pairs: {{2, 810}, {3, 2560}} becomes 810, 810, 2560, 2560,
// 2560.
std::vector<int32_t> Runs(std::initializer_list<std::pair<int, int32_t>> runs) {
  std::vector<int32_t> out;
  for (auto [count, value] : runs) out.insert(out.end(), static_cast<size_t>(count), value);
  return out;
}
}  // namespace

// Position in the chart is the level number: the first run covers 0 to 4, so level 6 reads 648.
// Changing one count shifts all later levels.
std::vector<int32_t> LevelController::UnitPriceDeltaChart() {
  return Runs({{5, 128}, {2, 648}, {3, 2048}, {3, 5000}, {3, 10000}, {4, 20000}, {2, 30000}});
}

// Read like the delta chart: level 6 gives 810, and index 20, the highest ChartEntry reads, gives
// 207000.
std::vector<int32_t> LevelController::UnitBasePriceChart() {
  return Runs({{5, 160},
               {2, 810},
               {3, 2560},
               {3, 6250},
               {1, 40000},
               {1, 65000},
               {1, 85000},
               {1, 100000},
               {1, 117000},
               {1, 147000},
               {1, 177000},
               {1, 207000},
               {1, 247000},
               {1, 287000}});
}

// Twenty entries, index 0 to 19, which matches the cap of 19 in HealthHandler::CoinsOfHit. Entries
// are not strictly rising: level 3 has 24, level 4 has 18.
std::vector<int32_t> LevelController::BaseDamageChart() {
  return {1, 1, 16, 24, 18, 36, 31, 80, 72, 69, 156, 301, 490, 512, 590, 1500, 2000, 2500, 4500, 4500};
}

// Levels above 20 share entry 20, so a chart needs 21 entries to cover them. A negative level or a
// chart that is too short gives -1, which callers must not take for a price.
int32_t LevelController::ChartEntry(const std::vector<int32_t>& chart, int32_t levelNo) {
  const int32_t i = std::min(levelNo, 20);
  return i >= 0 && i < static_cast<int32_t>(chart.size()) ? chart[static_cast<size_t>(i)] : -1;
}

void LevelController::Awake() {
  // On a first run the layout index starts at 0 but the level number at 1.
  if (!PlayerPrefs::HasKey(LEVEL_KEY)) {
    PlayerPrefs::SetInt(LEVEL_KEY, 0);
    PlayerPrefs::SetInt(LEVEL_NO_KEY, 1);
    PlayerPrefs::SetInt(LEVEL_TUTORIAL_KEY, 1);
  }
  if (PlayerPrefs::GetInt(LEVEL_TUTORIAL_KEY) != TUTORIAL_DONE && tutorialCounter == 0) {
    // The tutorial was left unfinished in an earlier run (or never begun): the mode starts over with
    // only its own progress discarded. The cells' keys go once the level exists, before they restore.
    restartTutorial_ = true;
    if (const MargeController* mc = Controller::Marge())
      for (const margeGen& kind : mc->unitList) PlayerPrefs::DeleteKey(kind.unitID);
    PlayerPrefs::DeleteKey("ArcherGenUnlocked");
    PlayerPrefs::DeleteKey("MeleeGenUnlocked");
    // The key's name belongs to the player controller; the literal stands in when there is no
    // controller yet.
    if (const PlayerController* pc = Controller::Player())
      PlayerPrefs::DeleteKey(pc->ABS_START);
    else
      PlayerPrefs::DeleteKey("ABS_START");
    PlayerPrefs::SetInt(LEVEL_TUTORIAL_KEY, 1);
    PlayerPrefs::SetInt(LEVEL_KEY, 0);
    PlayerPrefs::SetInt(LEVEL_NO_KEY, 1);
  }
}

void LevelController::OnEnable() {
  // The ownership test keeps a second enabling from giving the two starting units again.
  for (const char* id : {"archar", "sword"})
    if (!StoreManager::IsPurchased(id)) StoreManager::GiveProduct(id, 1);
  unitBasePriceChart = UnitBasePriceChart();
  unitPriceDeltaChart = UnitPriceDeltaChart();
  if (!currentLevelView) CreateLevel();
  // The keys are built from the cells' names, so this has to follow CreateLevel. Clearing the flag
  // first makes it happen once.
  if (restartTutorial_) {
    restartTutorial_ = false;
    if (LevelView* lv = currentLevelView.get())
      for (const Ref<GridView>& g : lv->gridList)
        if (g) g->UpdateGridData(false, nullptr);
  }
}

void LevelController::CreateLevel() {
  if (levels.empty()) {
    Debug::LogError("The battle has no levels");
    return;
  }
  // index is the level that can be played, saved the raw request; they differ when the request is
  // out of range, and the warning reports that.
  const int32_t index = GetCurrentLevelIndex();
  const int32_t saved = debugLevel != -1 ? debugLevel : PlayerPrefs::GetInt(LEVEL_KEY, 0);
  if (index != saved)
    Debug::LogWarning("Level index " + std::to_string(saved) + " is not among the " + std::to_string(levels.size()) +
                      " levels; playing index " + std::to_string(index));
  GameObject* root = levels[static_cast<size_t>(index)].level.Instantiate(Vec3::zero, Quat::identity);
  // On failure the view stays empty, so users of currentLevelView have to check it.
  currentLevelView = root ? root->GetComponent<LevelView>() : nullptr;
  if (!currentLevelView) Debug::LogError("Level " + std::to_string(index) + " has no level view");
}

void LevelController::Start() { baseDamageChart = BaseDamageChart(); }

// However often a check is requested within a frame, it runs once, after the frame's updates.
void LevelController::LateUpdate() {
  if (!checkPending_) return;
  checkPending_ = false;
  CheckForGameOver();
}

// A debugLevel other than -1 overrides the saved index. An index outside the list falls back to
// WRAP_LEVEL_INDEX, or to 0 when the list is too short for that. With no levels the answer is
// still 0, so callers must test for an empty list first.
int32_t LevelController::GetCurrentLevelIndex() const {
  const int32_t count = static_cast<int32_t>(levels.size());
  const int32_t i = debugLevel != -1 ? debugLevel : PlayerPrefs::GetInt(LEVEL_KEY, 0);
  if (i >= 0 && i < count) return i;
  return count > WRAP_LEVEL_INDEX ? WRAP_LEVEL_INDEX : 0;
}

int32_t LevelController::GetCurrentLevelNo() const { return PlayerPrefs::GetInt(LEVEL_NO_KEY, 0); }

void LevelController::DoStartFight() {
  if (PlayerController* pc = Controller::Player()) {
    // These are copies, so the loops below do not depend on changes made to the controller's lists
    // meanwhile.
    const UnitList opponents = *pc->opponentPlayerCommonView, army = pc->mainPlayerCommonView;
    for (const UnitList* side : {&opponents, &army}) {
      // Numbers start at 1 on each side, and empty references leave no gap.
      int no = 0;
      for (const Ref<CommonView>& r : *side)
        if (r) r->fightNo = ++no;
    }
    Debug::Log("Fight starts: " + std::to_string(CountLive(army)) + " against " + std::to_string(CountLive(opponents)));
    for (const UnitList* side : {&opponents, &army})
      for (const Ref<CommonView>& r : *side)
        if (r && r->playerView) r->playerView->UpdateOpponentList();
  }
  if (LevelView* lv = currentLevelView.get())
    if (GameObject* holder = lv->playerGridHolder.get()) holder->SetActive(false);
  // From here on InputHandler refuses to lift, drag or drop units.
  startFight = true;
  // A side that is empty from the start ends the fight right away.
  CheckForGameOver();
}

void LevelController::CheckForGameOver() {
  // The flag is set before the finish is scheduled, so later checks cannot schedule a second
  // result.
  if (GlobalData::isGameOver) return;
  const PlayerController* pc = Controller::Player();
  if (!pc) return;
  // Opponents are counted first: if both sides are down at the same check, the player wins.
  if (CountLive(*pc->opponentPlayerCommonView) == 0) {
    GlobalData::isGameOver = true;
    if (LevelView* lv = currentLevelView.get()) {
      if (lv->winParticle) lv->winParticle->Play();
      if (lv->win) lv->win->Play();
      if (lv->confetti) lv->confetti->Play();
    }
    if (fightSound) fightSound->Stop();
    if (fightSound1) fightSound1->Stop();
    Debug::Log("Fight won");
    OnLevelFinish(true, 2.5f);
  } else if (CountLive(pc->mainPlayerCommonView) == 0) {
    GlobalData::isGameOver = true;
    Debug::Log("Fight lost");
    OnLevelFinish(false, 1.5f);
  }
}

void LevelController::OnLevelFinish(bool success, float waitTime) { StartCoroutine(Finishing(success, waitTime)); }

// isSuccess is written after the wait, so it is not valid until LevelFinished runs.
Routine LevelController::Finishing(bool success, float waitTime) {
  co_await WaitForSeconds(waitTime);
  isSuccess = success;
  LevelFinished();
}

void LevelController::LevelFinished() {
  // Holds the level number, not the index, and is read before UnlockNewLevel raises it. DoGameOver
  // also runs before that and so still finds the played level in the saved progress.
  lastLevelIndexWas = GetCurrentLevelNo();
  if (GameController* gc = Controller::Game()) gc->DoGameOver();
  if (isSuccess) UnlockNewLevel();
  Debug::Log("Level " + std::to_string(lastLevelIndexWas) + (isSuccess ? " won" : " lost") + " with " +
             std::to_string(currentLevelCoinCounter) + " coins earned; LEVELS_KEY " +
             std::to_string(PlayerPrefs::GetInt(LEVEL_KEY)) + ", LEVEL_NO_KEY " + std::to_string(GetCurrentLevelNo()));
}

// With 10 levels, index 3 leads to 4 and index 9 to WRAP_LEVEL_INDEX, while the number rises by 1
// either way and stops at its maximum instead of overflowing. A loss skips this, so the same level
// comes again.
void LevelController::UnlockNewLevel() {
  const int32_t i = GetCurrentLevelIndex();
  const int32_t count = static_cast<int32_t>(levels.size());
  PlayerPrefs::SetInt(LEVEL_KEY, i < count - 1 ? i + 1 : WRAP_LEVEL_INDEX);
  PlayerPrefs::SetInt(LEVEL_NO_KEY, Mathf::SaturatingAdd(GetCurrentLevelNo(), 1));
}

// Changes the layout alone; the level number, and with it the coins per hit, stays. The range is
// not checked here but when GetCurrentLevelIndex reads the value.
void LevelController::SetCurrentLevel() { PlayerPrefs::SetInt(LEVEL_KEY, currentLevel); }
