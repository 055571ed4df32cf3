// One physics step of a fight of 100 units against 100 (ten of every kind on each side): targeting,
// walking, attacks, projectiles in flight, damage intake, health bars, the animation controllers and
// the contacts. Each frame is 0.02 s, so it holds exactly one physics step. Two raw figures go with it:
//  - bullet_us, the time the same steps spent inside Bullet's own step (the same bodies in the same
//    motion): the whole step over it is what the engine and the game add to raw Bullet;
//  - BM_BulletStepAlone, the same world stepped with nothing moving it, which costs Bullet less: its
//    contact solver settles in fewer iterations once nothing pushes the bodies (under callgrind about
//    0.7M instructions a step in the solver against 1.3M in the fight).
//
// The fight holds no ray casts (targets come from the army lists, hits from trigger overlaps), so the
// baseline casts none either. Every unit gets a thousand times its health, so that the fight is still
// in full swing when the measured steps run; each repetition builds the fight anew and lets it run
// for 4 s (the armies meet, the first projectiles are in the air) before the measured steps.
#include <benchmark/benchmark.h>

#include <memory>

#include "game_engine.h"
#include "platform/backends/boot.h"
#include "battle/common_view.h"
#include "battle/controller.h"
#include "battle/level_controller.h"
#include "battle/level_view.h"
#include "battle/marge_controller.h"
#include "battle/player_controller.h"
#include "battle/projectiles/arrow_view.h"
#include "content/battle_content.h"
#include "content/scenes.h"
#include "meta/store_manager.h"
#include "platform/core/engine.h"
#include "platform/physics3d/physics_world.h"
#include "platform/storage/prefs.h"
#include "platform/storage/settings.h"
#include "platform/ui/ui.h"

namespace {
constexpr double kStep = 0.02;
constexpr int kPerSide = 100;
constexpr int kMeasuredSteps = 25;

struct Fight {
  std::unique_ptr<Engine> engine;

  Fight() {
    AppSettings::SetFromCommandLine("ADS_SIM_SETTINGS", "/nonexistent/ad_networks.json");
    engine = MakeGameEngine(7);
    content::battle::BattleData data = content::battle::LoadBattleData();
    for (auto& kind : data.units)
      for (auto& g : kind.generations) g.health *= 1000;
    // Ten columns of ten rows a side, 2 apart; the fronts 10 apart.
    auto& opponents = data.levels[0].opponents;
    opponents.clear();
    for (int i = 0; i < kPerSide; ++i)
      opponents.push_back({data.units[static_cast<size_t>(i % 10)].id, i / 10 % 5, -12.0f + 2.0f * static_cast<float>(i % 10),
                           11.5f + 1.5f * static_cast<float>(i / 10)});
    auto shared = std::make_shared<const content::battle::BattleData>(std::move(data));
    engine->registry().Add("Fight", [shared] { content::battle::BuildBattleScene(shared); });
    PreferenceStore& p = engine->prefs();
    p.SetInt("LEVELS_KEY", 0);
    p.SetInt("LEVEL_NO_KEY", 20);
    p.SetInt("LEVEL_TUTORIAL_KEY", 6);
    p.SetInt("ABS_START", 1);
    engine->LoadSceneNow("Fight");
    engine->Tick(kStep);
    // The army stands off the grid, which the fight hides anyway.
    Controller::Level()->currentLevelView->playerGridHolder->SetActive(false);
    PlayerController* pc = Controller::Player();
    const MargeController* mc = Controller::Marge();
    for (int i = 0; i < kPerSide; ++i) {
      const margeGen& kind = mc->unitList[static_cast<size_t>(i % 10)];
      GameObject* u = kind.unityGenList[static_cast<size_t>(i / 10 % 5)].Instantiate(
          {-12.0f + 2.0f * static_cast<float>(i % 10), 0, 1.5f - 1.5f * static_cast<float>(i / 10)}, Quat::identity);
      pc->mainPlayerCommonView.emplace_back(u->GetComponent<CommonView>());
    }
    engine->Tick(kStep);
    GameObject::Find("Canvas/Pages/MenuPage/Play")->GetComponent<Button>()->Press();
    for (int i = 0; i < 200; ++i) engine->Tick(kStep);
  }
  ~Fight() {
    engine.reset();
    StoreManager::ResetStatics();
    AppSettings::Clear();
  }

  void Count(benchmark::State& state) {
    int flying = 0, alive = 0;
    for (ArrowView* a : Objects::FindObjectsOfType<ArrowView>()) flying += a->isShoot && !a->isHit && !a->isHitGround();
    for (const UnitList* side : {&Controller::Player()->mainPlayerCommonView, Controller::Player()->opponentPlayerCommonView.get()})
      alive += CountLive(*side);
    state.counters["alive"] = alive;
    state.counters["flying"] = flying;
    state.counters["bodies"] = PhysicsWorld3D::Get().bodyCount();
    state.counters["colliders"] = PhysicsWorld3D::Get().colliderCount();
  }
};

// The timed loops are functions of their own, so that an instruction count can be taken of them alone
// (valgrind --tool=callgrind --toggle-collect='*RunFightSteps*').
[[gnu::noinline]] void RunFightSteps(benchmark::State& state, Engine& engine) {
  for (auto _ : state) engine.Tick(kStep);
}

[[gnu::noinline]] void RunRawSteps(benchmark::State& state, PhysicsWorld3D& world) {
  for (auto _ : state) world.StepWorldOnly(static_cast<float>(kStep));
}

void BM_FightStep(benchmark::State& state) {
  Fight f;
  const double before = PhysicsWorld3D::Get().bulletStepSeconds();
  RunFightSteps(state, *f.engine);
  const double inBullet = PhysicsWorld3D::Get().bulletStepSeconds() - before;
  state.counters["bullet_us"] = inBullet * 1e6 / static_cast<double>(state.iterations());
  f.Count(state);
}

void BM_BulletStepAlone(benchmark::State& state) {
  Fight f;
  RunRawSteps(state, PhysicsWorld3D::Get());
  f.Count(state);
}

BENCHMARK(BM_FightStep)->Iterations(kMeasuredSteps)->Repetitions(25)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletStepAlone)->Iterations(kMeasuredSteps)->Repetitions(25)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
