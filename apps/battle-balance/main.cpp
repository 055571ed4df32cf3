// The battle's balance check: a bot plays the merge-battle mode level by level in-process, as a
// player who never watches a video would, from the army the first-play tutorial leaves. Before every
// fight it merges whenever two equal units stand on the grid (on the cells, as a drop merges them) and
// buys the cheapest unit it can afford, until it can afford none; a lost level is played again. After
// each fight the game-over page pays it as it pays a player who takes no video: the level's coins,
// with the level-complete bonus, and no spinner. It prints per level the outcome, the retries, the coins the
// fight earned, how long it took and the coins and army after it, and fails (exit status 1) when a
// level needs more retries than allowed.
//
//   battle-balance [--seed N] [--levels 50] [--max-retries 3] [--assets DIR] [--trace]
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <tuple>

#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/global_data.h"
#include "battle/grid_view.h"
#include "battle/level_controller.h"
#include "battle/level_view.h"
#include "battle/marge_controller.h"
#include "battle/player_controller.h"
#include "battle/unit_info.h"
#include "content/scenes.h"
#include "meta/store_manager.h"
#include "platform/backends/boot.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/storage/settings.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr double kFightLimit = 240.0;  // seconds of game time before a fight counts as lost
const char* COINS = StoreManager::DEFAULT_VIRTUAL_CURENCY;

class Bot {
 public:
  explicit Bot(uint64_t seed) {
    EngineOptions o;
    o.seed = seed;
    engine_ = std::make_unique<Engine>(o);
    StartEngineServices(*engine_);
    content::RegisterScenes(engine_->registry());
    PreferenceStore& p = engine_->prefs();
    p.SetInt(LevelController::LEVEL_KEY, 0);
    p.SetInt(LevelController::LEVEL_NO_KEY, 1);
    p.SetInt(LevelController::LEVEL_TUTORIAL_KEY, LevelController::TUTORIAL_DONE);
    p.SetInt(COINS, 0);
    // The army the first-play tutorial leaves: its archer merged into generation 1 and its swordsman,
    // with both purchase counters back at 1.
    p.SetInt("ABS_START", 1);
    p.SetInt("archar", 1);
    p.SetInt("sword", 1);
    for (auto [cell, id, gen] : {std::tuple{"Quad (11)", "archar", 1}, {"Quad (13)", "sword", 0}}) {
      p.SetString(GridView::IdKey(cell), id);
      p.SetInt(GridView::GenKey(cell), gen);
    }
  }

  struct Fight {
    bool won = false;
    int earned = 0;      // coins counted in the fight
    int granted = 0;     // coins the game-over page pays
    double seconds = 0;  // until the fight was decided
  };

  // One visit of the battle scene: prepare the army, fight, be paid.
  Fight PlayOnce() {
    engine_->LoadSceneNow("GamePlay");
    Frames(2);
    Prepare();
    LevelController* lc = Controller::Level();
    Button* play = Find<Button>("Canvas/Pages/MenuPage/Play");
    if (!lc || !play) throw std::runtime_error("the battle scene is not there");
    play->Press();
    Fight f;
    for (double t = 0; lc->lastLevelIndexWas == 0 && t < kFightLimit; t += kFrame) {
      Frames(1);
      if (GlobalData::isGameOver && f.seconds == 0) f.seconds = t;
    }
    f.won = lc->lastLevelIndexWas != 0 && lc->IsLevelSuccess();
    f.earned = lc->currentLevelCoinCounter;
    // The game-over page pays once its panel has covered the screen and it has shown itself.
    const int before = Coins();
    for (double t = 0; !GlobalData::isToShowGameOverUI && t < 3.0; t += kFrame) Frames(1);
    f.granted = Coins() - before;
    return f;
  }

  int LevelNo() { return engine_->prefs().GetInt(LevelController::LEVEL_NO_KEY); }
  int LevelIndex() { return engine_->prefs().GetInt(LevelController::LEVEL_KEY); }
  int Coins() { return engine_->prefs().GetInt(COINS); }

  // The army as "archar/2 sword/0 ..." in grid order.
  std::string Army() {
    std::string out;
    const LevelController* lc = Controller::Level();
    const LevelView* lv = lc ? lc->currentLevelView.get() : nullptr;
    if (!lv) return out;
    for (const Ref<GridView>& g : lv->gridList)
      if (const CommonView* u = g ? g->currentStandingPlayer.get() : nullptr)
        out += (out.empty() ? "" : " ") + u->thisUnitData.unitID + "/" +
               std::to_string(u->thisUnitData.unitCurrentGeneration);
    return out;
  }

 private:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Tick(kFrame);
  }
  template <class T>
  static T* Find(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }

  void Prepare() {
    while (MergeOnce() || BuyOnce()) {
    }
  }

  // Merges one unit of a pair of equal units into the other, as a drop does: the unit leaves its own
  // cell and the other cell merges it. False when there is no pair.
  bool MergeOnce() {
    const LevelView* lv = Controller::Level()->currentLevelView.get();
    const MargeController* mc = Controller::Marge();
    std::map<std::pair<std::string, int>, GridView*> seen;
    for (const Ref<GridView>& r : lv->gridList) {
      GridView* g = r.get();
      CommonView* u = g ? g->currentStandingPlayer.get() : nullptr;
      if (!u) continue;
      const margeGen* kind = mc->GetThisUnit(u->thisUnitData.unitID);
      if (!kind || u->thisUnitData.unitCurrentGeneration >= kind->generationCount() - 1) continue;
      const auto key = std::make_pair(u->thisUnitData.unitID, u->thisUnitData.unitCurrentGeneration);
      auto it = seen.find(key);
      if (it == seen.end()) {
        seen[key] = g;
        continue;
      }
      GridView* into = it->second;
      g->UpdateGridSelection(false, u);
      if (!into->UpdateGridSelection(true, u) || !into->DoMarge(u))
        throw std::runtime_error("no merge of " + key.first);
      Frames(40);  // the new generation grows in and settles
      return true;
    }
    return false;
  }

  // Buys the cheapest unit the coins cover; false when none.
  bool BuyOnce() {
    const LevelView* lv = Controller::Level()->currentLevelView.get();
    if (!lv->GetAnEmptyGrid()) return false;
    UnitInfo* best = nullptr;
    for (UnitInfo* card : Objects::FindObjectsOfType<UnitInfo>())
      if (card->price <= Coins() && (!best || card->price < best->price)) best = card;
    if (!best || !best->itemButton || !best->itemButton->Press()) return false;
    Frames(40);  // the new unit grows in and settles on its cell
    return true;
  }

  std::unique_ptr<Engine> engine_;
};
void Print(int level, int index, const Bot::Fight& f, int retries, Bot& bot) {
  std::printf("%-6d %-6d %-8s %-8d %-8d %-8.1f %-8d %s\n", level, index, f.won ? "won" : "lost", retries, f.earned,
              f.seconds, bot.Coins(), bot.Army().c_str());
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"battle-balance: a bot that plays the merge-battle levels and reports what it took"};
  uint64_t seed = 1;
  int levels = 50, maxRetries = 3;
  std::string assets;
  bool trace = false;
  app.add_option("--seed", seed, "seed of the random generator");
  app.add_option("--levels", levels, "how many levels to play")->check(CLI::PositiveNumber);
  app.add_option("--max-retries", maxRetries, "retries a level may take");
  app.add_option("--assets", assets, "folder of the game's editor data")->check(CLI::ExistingDirectory);
  app.add_flag("--trace", trace, "print the game's log lines");
  CLI11_PARSE(app, argc, argv);

  // No ad back end to wait for.
  AppSettings::SetFromCommandLine("LINK_BASE", "http://127.0.0.1:1");
  AppSettings::SetFromCommandLine("ADS_SIM_SETTINGS", "/nonexistent/ad_networks.json");
  if (!assets.empty()) Assets::SetRoot(assets);
  if (trace) Debug::AddSink([](const LogLine& l) { std::cout << "    " << l.text << "\n"; });

  Bot bot(seed);
  int worst = 0, failed = 0;
  std::printf("%-6s %-6s %-8s %-8s %-8s %-8s %-8s %s\n", "level", "index", "result", "retries", "earned", "seconds",
              "coins", "army");
  // A level that is still lost after a few retries more than allowed is given up.
  const int giveUpAfter = maxRetries + 5;
  for (int level = bot.LevelNo(); level <= levels; level = bot.LevelNo()) {
    const int index = bot.LevelIndex();
    int retries = 0;
    Bot::Fight f = bot.PlayOnce();
    for (; !f.won && retries < giveUpAfter; ++retries) {
      Print(level, index, f, retries, bot);
      f = bot.PlayOnce();
    }
    Print(level, index, f, retries, bot);
    worst = std::max(worst, retries);
    if (retries > maxRetries || !f.won) ++failed;
    if (!f.won) break;
  }
  std::printf("most retries: %d; levels over %d retries: %d\n", worst, maxRetries, failed);
  StoreManager::ResetStatics();
  return failed ? 1 : 0;
}
