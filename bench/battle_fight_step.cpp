// One physics step of a fight of N units against N (ten of every kind in turn on each side):
// targeting, walking, attacks, projectiles in flight, damage intake, health bars, the animation
// controllers and the contacts. Each frame is 0.02 s, so it holds exactly one physics step.
//
// The anchor, BM_BulletReplay: the same fight's Bullet work alone. A run of the fight is recorded call
// by call as the engine's 3D world hands it to Bullet (the bodies and shapes it makes, the kinematic
// poses, velocities and pushes of every step, see platform/physics3d/bullet_tape.h), and played back
// in a plain Bullet world with no engine or game code: the replay plays the set-up's steps untimed,
// then times the same steps the fight's side times. Both sides must end with every Bullet object in
// the same pose, bit for bit, or the program stops (see same_state.h). The counter bullet_us is the
// time the fight's own steps spent inside Bullet's step.
//
// The fight holds no ray casts (targets come from the army lists, hits from trigger overlaps); the
// recording counts casts, and the replay refuses to stand for a fight that made any in the measured
// steps. Every unit gets
// a thousand times its health, so that the fight is still in full swing when the measured steps run;
// each repetition builds the fight anew and lets it run for 4 s (the armies meet, the first
// projectiles are in the air) before the measured steps.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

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
#include "platform/physics3d/bullet_tape.h"
#include "platform/physics3d/physics_world.h"
#include "platform/storage/prefs.h"
#include "platform/storage/settings.h"
#include "platform/ui/interface_layer.h"
#include "same_state.h"

namespace {
constexpr double kStep = 0.02;
constexpr int kMeasuredSteps = 25;

struct Fight {
  std::unique_ptr<Engine> engine;

  // With a tape, the fight's world records what it hands Bullet from its first call on.
  explicit Fight(int perSide, BulletTape* tape = nullptr) {
    AppSettings::SetFromCommandLine("ADS_SIM_SETTINGS", "/nonexistent/ad_networks.json");
    engine = MakeGameEngine(7);
    if (tape && !PhysicsWorld3D::Get().RecordBulletCalls(tape))
      SameState::Fail("the fight's world made Bullet objects before it could be recorded");
    content::battle::BattleData data = content::battle::LoadBattleData();
    for (auto& kind : data.units)
      for (auto& g : kind.generations) g.health *= 1000;
    // Ten columns of ten rows a side, 2 apart; the fronts 10 apart.
    auto& opponents = data.levels[0].opponents;
    opponents.clear();
    for (int i = 0; i < perSide; ++i)
      opponents.push_back({data.units[static_cast<size_t>(i % 10)].id, i / 10 % 5,
                           -12.0f + 2.0f * static_cast<float>(i % 10), 11.5f + 1.5f * static_cast<float>(i / 10)});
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
    for (int i = 0; i < perSide; ++i) {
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
    for (const UnitList* side :
         {&Controller::Player()->mainPlayerCommonView, Controller::Player()->opponentPlayerCommonView.get()})
      alive += CountLive(*side);
    state.counters["alive"] = alive;
    state.counters["flying"] = flying;
    state.counters["bodies"] = PhysicsWorld3D::Get().bodyCount();
    state.counters["colliders"] = PhysicsWorld3D::Get().colliderCount();
  }
};

// The timed loops are functions of their own, so that an instruction count can be taken of them alone
// (bench/callgrind.sh battle). Without a benchmark state they run the measured steps untimed.
[[gnu::noinline]] void RunFightSteps(Engine& engine, benchmark::State* state) {
  if (state)
    for (auto _ : *state) engine.Tick(kStep);
  else
    for (int i = 0; i < kMeasuredSteps; ++i) engine.Tick(kStep);
}

[[gnu::noinline]] void RunReplay(BulletReplay& replay, benchmark::State* state) {
  if (state)
    for (auto _ : *state) replay.PlayStep();
  else
    for (int i = 0; i < kMeasuredSteps; ++i) replay.PlayStep();
}

// A fight recorded through its set-up and the measured steps, once per size and process.
struct Recording {
  BulletTape tape;
  int setUpSteps = 0, setUpCasts = 0;
};

const Recording& RecordingOf(int perSide) {
  static std::map<int, std::unique_ptr<Recording>> made;
  std::unique_ptr<Recording>& r = made[perSide];
  if (r) return *r;
  r = std::make_unique<Recording>();
  {
    Fight f(perSide, &r->tape);
    r->setUpSteps = r->tape.steps;
    r->setUpCasts = r->tape.casts;  // the units' first look for their grid cells
    for (int i = 0; i < kMeasuredSteps; ++i) f.engine->Tick(kStep);
  }
  if (r->tape.steps != r->setUpSteps + kMeasuredSteps)
    SameState::Fail("the fight stepped its world " + std::to_string(r->tape.steps - r->setUpSteps) + " times in " +
                    std::to_string(kMeasuredSteps) + " frames");
  if (r->tape.casts > r->setUpCasts)
    SameState::Fail("the fight cast " + std::to_string(r->tape.casts - r->setUpCasts) +
                    " rays in the measured steps, which its Bullet replay does not");
  return *r;
}

// The end state of one side: every Bullet object's pose after the measured steps.
SameState::State FightSide(int perSide, benchmark::State* state) {
  Fight f(perSide);
  const double before = PhysicsWorld3D::Get().bulletStepSeconds();
  RunFightSteps(*f.engine, state);
  if (state) {
    const double inBullet = PhysicsWorld3D::Get().bulletStepSeconds() - before;
    state->counters["bullet_us"] = inBullet * 1e6 / static_cast<double>(state->iterations());
    f.Count(*state);
  }
  return PhysicsWorld3D::Get().ObjectPosesWorldOnly();
}

SameState::State ReplaySide(int perSide, benchmark::State* state) {
  const Recording& rec = RecordingOf(perSide);
  BulletReplay replay(rec.tape);
  while (replay.stepsPlayed() < rec.setUpSteps) replay.PlayStep();
  RunReplay(replay, state);
  if (state) state->counters["calls_per_step"] = static_cast<double>(rec.tape.calls.size()) / rec.tape.steps;
  return replay.Poses();
}

enum class Side { Fight, Replay };

void Measure(benchmark::State& state, Side side) {
  const int perSide = static_cast<int>(state.range(0));
  const SameState::State end = side == Side::Fight ? FightSide(perSide, &state) : ReplaySide(perSide, &state);
  const char* names[] = {"fight step", "Bullet replay"};
  SameState::Check("per_side:" + std::to_string(perSide), names[side == Side::Replay], names[side == Side::Fight], end,
                   [&] { return side == Side::Fight ? ReplaySide(perSide, nullptr) : FightSide(perSide, nullptr); });
  state.counters["steps"] = kMeasuredSteps;
}

void BM_FightStep(benchmark::State& state) { Measure(state, Side::Fight); }
void BM_BulletReplay(benchmark::State& state) { Measure(state, Side::Replay); }

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgName("per_side");
  for (int n : {10, 25, 50, 100}) b->Arg(n);
  // Under callgrind one run of each case is enough: instruction counts do not vary.
  const bool once = std::getenv("MG_BENCH_ONCE") != nullptr;
  b->Iterations(kMeasuredSteps)->Repetitions(once ? 1 : 25)->ReportAggregatesOnly(!once)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_FightStep)->Apply(Sizes);
BENCHMARK(BM_BulletReplay)->Apply(Sizes);
}  // namespace

BENCHMARK_MAIN();
