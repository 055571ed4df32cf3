#include "platform/core/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/core/application.h"
#include "platform/core/check.h"
#include "platform/core/hook_guard.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/storage/prefs.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace {
Engine* g_engine = nullptr;

std::string MakeTempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "merge-game-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot create a temporary data folder");
  return templ;
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  MG_CHECK(!g_engine, "one Engine at a time");
  g_engine = this;
  mainThread_ = std::this_thread::get_id();
  TweenManager::SetCurrent(&tweens_);
  Time::s_ = TimeState{};
  Time::s_.fixedDeltaTime = options_.fixedDeltaTime;
  Input::Reset();
  Application::Reset();
  Random::InitState(options_.seed);
  if (options_.dataDir.empty()) {
    dataDir_ = MakeTempDir();
    ownsTempDir_ = true;
  } else {
    dataDir_ = options_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
  }
  prefs_ = std::make_unique<PreferenceStore>(dataDir_);
  active_ = std::make_unique<Scene>();
  active_->name_ = "Untitled";
  active_->loaded_ = true;
  persistent_ = std::make_unique<Scene>();
  persistent_->name_ = "DontDestroyOnLoad";
  persistent_->loaded_ = true;
}

Engine::~Engine() {
  // Scene objects go first (their OnDestroy may still use services and preferences).
  walkDepth_ = 0;
  for (Scene* s : {active_.get(), persistent_.get()}) {
    std::vector<GameObject*> roots = s->GetRootGameObjects();
    for (GameObject* r : roots) ReleaseObject(r);
  }
  routines_.Clear();
  active_.reset();
  persistent_.reset();
  tweens_.Clear();
  // Services stop in the reverse of their start.
  while (!services_.empty()) {
    std::unique_ptr<EngineService> last = std::move(services_.back().service);
    services_.pop_back();  // no longer found while it stops
    last.reset();
  }
  if (prefs_) prefs_->Flush();
  prefs_.reset();
  if (ownsTempDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  TweenManager::SetCurrent(nullptr);
  g_engine = nullptr;
}

bool Engine::ScreenCovered() const {
  return AnyService([](EngineService& s) { return s.CoversScreen(); });
}

double Engine::FixedStepFraction() const {
  const double fixed = Time::s_.fixedDeltaTime;
  return fixed > 0 ? std::clamp(fixedAccumulator_ / fixed, 0.0, 1.0) : 1.0;
}

bool Engine::ScreenCoveredAt(const Vector2& p) const {
  return AnyService([&](EngineService& s) { return s.CoversPoint(p); });
}

void Engine::ServiceFault(const char* type, const char* what) {
  std::fprintf(stderr, "engine service %s: %s\n", type, what);
  std::abort();
}

Engine& Engine::Get() {
  MG_CHECK(g_engine, "Engine::Get() with no Engine");
  return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

DateTime Engine::Now() const { return options_.clock ? options_.clock() : DateTime::SystemNow(); }

std::vector<Scene*> Engine::LoadedScenes() { return {active_.get(), persistent_.get()}; }

GameObject* Engine::NewObject(const std::string& name, Transform* parent) {
  Scene* scene = parent ? parent->gameObject()->scene() : active_.get();
  auto obj = std::unique_ptr<GameObject>(new GameObject(name, scene));
  GameObject* raw = obj.get();
  scene->objects_.push_back(std::move(obj));
  if (parent) {
    raw->transform_.parent_ = parent;
    raw->transform_.Touch(Transform::PARENT);
    parent->children_.push_back(&raw->transform_);
  }
  if (buildDepth_ > 0) {
    raw->building_ = true;
    raw->activeInHierarchy_ = parent ? parent->gameObject()->activeInHierarchy() : true;
    builtRoots_.push_back(raw);
  } else {
    raw->activeInHierarchy_ = parent ? parent->gameObject()->activeInHierarchy() : true;
  }
  return raw;
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
  if (--buildDepth_ > 0) return;
  // Wake everything the build made, in creation order, once all of it exists.
  std::vector<GameObject*> made;
  made.swap(builtRoots_);
  std::vector<Ref<GameObject>> refs(made.begin(), made.end());
  for (GameObject* o : made) o->building_ = false;
  // A child's active state follows its final parent.
  for (GameObject* o : made) {
    const Transform* p = o->transform_.parent();
    o->activeInHierarchy_ = o->activeSelf_ && (p ? p->gameObject()->activeInHierarchy_ : true);
  }
  for (auto& r : refs) {
    GameObject* o = r.get();
    if (!o || o->destroying_ || !o->activeInHierarchy_) continue;
    Activate(o);
  }
}

// Wakes and enables the components of one active object.
void Engine::Activate(GameObject* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Behaviour* b = o->components_[i].get();
    if (b->destroying_) continue;
    if (!b->awoken_) {
      b->awoken_ = true;
      RunHook(*b, "Awake", [&] { b->Awake(); });
      Register(b);
    }
    if (b->enabled_ && !b->enabledCalled_ && o->activeInHierarchy_ && !b->destroying_) {
      b->enabledCalled_ = true;
      RunHook(*b, "OnEnable", [&] { b->OnEnable(); });
      if (!b->started_) Register(b);
    }
  }
}

void Engine::Register(Behaviour* b) {
  if (b->WantsUpdates()) {
    for (int k = 0; k < 3; ++k) {
      if (b->hookSlot_[k] >= 0 || (b->idleHooks_ & (1u << k))) continue;
      b->hookSlot_[k] = static_cast<int>(walks_[k].items.size());
      walks_[k].items.push_back(b);
    }
  }
  if (!b->started_ && b->enabledCalled_) pendingStart_.push_back(b);
}

void Engine::LeaveWalk(Behaviour* b, WalkKind kind) {
  int& slot = b->hookSlot_[kind];
  if (slot < 0) return;
  walks_[kind].items[static_cast<size_t>(slot)] = nullptr;
  walks_[kind].dirty = true;
  slot = -1;
}

void Engine::Unregister(Behaviour* b) {
  for (WalkKind k : {UPDATE_WALK, LATE_UPDATE_WALK, FIXED_UPDATE_WALK}) LeaveWalk(b, k);
  std::replace(pendingStart_.begin(), pendingStart_.end(), b, static_cast<Behaviour*>(nullptr));
}

void Engine::RequestDestroy(GameObject* obj, float delay) {
  if (obj->destroying_) return;
  if (delay > 0) {
    delayedDestroy_.push_back({Ref<GameObject>(obj), Time::timeAsDouble() + delay});
    return;
  }
  obj->destroying_ = true;
  ++destroyRequests_;
  pendingDestroy_.emplace_back(obj);
}

void Engine::RequestDestroy(Behaviour* c) {
  if (c->destroying_) return;
  c->destroying_ = true;
  ++destroyRequests_;
  pendingComponentDestroy_.emplace_back(c);
}

void Engine::DestroyNow(GameObject* obj) {
  if (!obj) return;
  obj->destroying_ = true;
  ReleaseObject(obj);
}

// Runs the object's (and its children's) last hooks, unhooks it from the tree and the loops, and
// releases its handles. Its memory goes when the owning scene compacts (end of frame).
void Engine::ReleaseObject(GameObject* root) {
  ++destroyRequests_;
  std::vector<GameObject*> tree;
  std::vector<Transform*> stack{&root->transform_};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject* o = t->gameObject();
    if (Object::Resolve(o->Id()) != o) continue;  // already released
    tree.push_back(o);
    for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
  }
  for (GameObject* o : tree) o->destroying_ = true;
  for (GameObject* o : tree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Behaviour* b = o->components_[i].get();
      Retire(b);
      b->destroying_ = true;
    }
  }
  root->transform_.DetachFromParent();
  for (GameObject* o : tree) {
    for (auto& c : o->components_) object_detail::ReleaseSlot(c.get());
    object_detail::ReleaseSlot(o);
    ++o->scene_->released_;
  }
}

// A component's last hooks: OnDisable when it was enabled, OnDestroy when it woke; then it leaves
// its routines and the frame walks.
void Engine::Retire(Behaviour* b) {
  if (b->enabledCalled_) {
    b->enabledCalled_ = false;
    RunHook(*b, "OnDisable", [&] { b->OnDisable(); });
  }
  if (b->awoken_) RunHook(*b, "OnDestroy", [&] { b->OnDestroy(); });
  b->StopAllCoroutines();
  Unregister(b);
}

void Engine::MarkPersistent(GameObject* obj) {
  GameObject* root = obj->transform_.root()->gameObject();
  MoveToScene(root, persistent_.get());
}

void Engine::MoveToScene(GameObject* subtreeRoot, Scene* to) {
  Scene* from = subtreeRoot->scene_;
  if (from == to) return;
  std::vector<Transform*> stack{&subtreeRoot->transform_};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject* o = t->gameObject();
    for (Transform* c : t->children_) stack.push_back(c);
    auto& v = o->scene_->objects_;
    auto it = std::find_if(v.begin(), v.end(), [o](auto& p) { return p.get() == o; });
    if (it == v.end()) continue;
    to->objects_.push_back(std::move(*it));
    v.erase(it);
    o->scene_ = to;
  }
}

void Engine::RequestSceneLoad(int buildIndex, std::shared_ptr<AsyncOperation> op) {
  pendingScene_ = buildIndex;
  if (op) op->targetBuildIndex_ = buildIndex;
  pendingOp_ = std::move(op);
  asyncFramesLeft_ = pendingOp_ ? 5 : 0;  // a background load takes a few frames
}

void Engine::UnloadActive() {
  FlushDestroyed();
  EachService([](EngineService& s) { s.SceneUnloading(); });
  std::vector<GameObject*> roots = active_->GetRootGameObjects();
  for (GameObject* r : roots) ReleaseObject(r);
  active_->objects_.clear();
  active_->loaded_ = false;
}

bool Engine::LoadSceneNow(const std::string& name) {
  const int idx = registry_.BuildIndexOf(name);
  if (idx < 0) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the build");
    return false;
  }
  return LoadSceneNow(idx);
}

bool Engine::LoadSceneNow(int buildIndex) {
  const SceneBuilder* builder = registry_.BuilderOf(buildIndex);
  if (!builder) return false;
  const std::string name = *registry_.NameOf(buildIndex);
  UnloadActive();
  FlushDestroyed();
  active_ = std::make_unique<Scene>();
  active_->name_ = name;
  active_->buildIndex_ = buildIndex;
  BeginBuild();
  try {
    (*builder)();
  } catch (const std::exception& e) {
    Debug::LogError("Building scene " + name + " failed: " + e.what());
  }
  EndBuild();
  active_->loaded_ = true;
  if (onSceneLoaded) onSceneLoaded(*active_);
  SceneManager::sceneLoaded.Invoke(*active_);
  return true;
}

void Engine::DoSceneChange() {
  if (pendingScene_ < 0) return;
  if (pendingOp_) {
    if (asyncFramesLeft_ > 0) {
      --asyncFramesLeft_;
      pendingOp_->progress_ = 0.9f * (1.0f - static_cast<float>(asyncFramesLeft_) / 5.0f);
      return;
    }
    if (!pendingOp_->allowSceneActivation) {
      pendingOp_->progress_ = 0.9f;
      return;
    }
  }
  const int idx = pendingScene_;
  auto op = std::move(pendingOp_);
  pendingScene_ = -1;
  LoadSceneNow(idx);
  if (op) {
    op->progress_ = 1.0f;
    op->done_ = true;
  }
}

void Engine::FlushDestroyed() {
  // Hooks run here may ask for more destruction; it is handled in the same flush.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Ref<GameObject>> batch;
    batch.swap(pendingDestroy_);
    for (auto& r : batch)
      if (GameObject* o = r.get()) ReleaseObject(o);
    std::vector<Ref<Behaviour>> comps;
    comps.swap(pendingComponentDestroy_);
    for (auto& r : comps) {
      Behaviour* b = r.get();
      if (!b) continue;
      Retire(b);
      GameObject* owner = b->gameObject_;
      auto& list = owner->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [b](auto& p) { return p.get() == b; }), list.end());
      ++owner->componentChanges_;  // b is gone now
      Transform::NoteInterfaceChange();
    }
  }
  // A scene of thousands of objects that loses a few every frame (projectiles, effects) is compacted
  // once a sixteenth of it is gone, not every frame; released objects are only skipped until then.
  for (Scene* s : {active_.get(), persistent_.get()}) {
    if (s->released_ == 0 || s->released_ * 16 < s->objects_.size()) continue;
    s->released_ = 0;
    std::erase_if(s->objects_,
                  [](const std::unique_ptr<GameObject>& o) { return Object::Resolve(o->Id()) != o.get(); });
  }
  for (int k = 0; k < 3; ++k) {
    Walk& w = walks_[k];
    if (!w.dirty) continue;
    w.dirty = false;
    std::erase(w.items, nullptr);
    for (size_t i = 0; i < w.items.size(); ++i) w.items[i]->hookSlot_[k] = static_cast<int>(i);
  }
}

void Engine::RunStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Behaviour*> batch;
    batch.swap(pendingStart_);
    ++walkDepth_;
    for (Behaviour* b : batch) {
      if (!b || b->started_ || b->destroying_ || !b->enabledCalled_) continue;
      b->started_ = true;
      RunHook(*b, "Start", [&] { b->Start(); });
    }
    --walkDepth_;
  }
}

void Engine::RunFixedSteps() {
  const double fixed = Time::s_.fixedDeltaTime;
  fixedAccumulator_ += Time::s_.deltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= fixed && steps < 8) {  // at most 8 steps, as a slow frame must not spiral
    fixedAccumulator_ -= fixed;
    ++steps;
    Time::s_.fixedTime += fixed;
    Time::s_.inFixedStep = true;
    WalkHooks<FIXED_UPDATE_WALK>();
    EachService([&](EngineService& s) { s.FixedStep(static_cast<float>(fixed)); });
    Time::s_.inFixedStep = false;
    RunStarts();
  }
  if (steps == 8 && fixedAccumulator_ > fixed) fixedAccumulator_ = 0;
}

void Engine::DispatchPointer() {
  auto each = [](GameObject* o, void (Behaviour::*hook)(), const char* name) {
    Ref<GameObject> ref(o);
    for (size_t i = 0; ref && i < o->components_.size(); ++i) {
      Behaviour* b = o->components_[i].get();
      if (b->enabledCalled_ && !b->destroying_) RunHook(*b, name, [&] { (b->*hook)(); });
    }
  };
  if (Input::GetMouseButtonDown(0)) {
    const Vector2 p(Input::mousePosition().x, Input::mousePosition().y);
    GameObject* hit = nullptr;
    // What is drawn over the scene (the interface, a full-screen ad) takes the press first.
    const bool covered = ScreenCoveredAt(p) || AnyService([&](EngineService& s) { return s.BlocksPointer(p); });
    if (!covered) AnyService([&](EngineService& s) { return (hit = s.PickPointerTarget(p)) != nullptr; });
    pointerTarget_ = hit;
    if (hit) each(hit, &Behaviour::OnMouseDown, "OnMouseDown");
  } else if (Input::GetMouseButton(0)) {
    if (GameObject* t = pointerTarget_.get()) each(t, &Behaviour::OnMouseDrag, "OnMouseDrag");
  }
  if (Input::GetMouseButtonUp(0)) {
    if (GameObject* t = pointerTarget_.get()) each(t, &Behaviour::OnMouseUp, "OnMouseUp");
    pointerTarget_.reset();
  }
  EachService([](EngineService& s) { s.ProcessPointer(); });
}

void Engine::Tick(double unscaledDt) {
  MG_CHECK(IsMainThread(), "the frame runs on the thread that made the engine");
  auto& t = Time::s_;
  t.unscaledDeltaTime = unscaledDt;
  t.deltaTime = std::min(unscaledDt, 1.0 / 3.0) * t.timeScale;
  t.unscaledTime += unscaledDt;
  t.time += t.deltaTime;
  ++t.frameCount;

  // Services first: the ad stand-ins deliver what fell due, so the frame sees it like any other event.
  EachService([](EngineService& s) { s.FrameStart(); });
  // Completions posted by worker threads (HTTP, the ad networks) run on this thread, before input.
  DrainMainThreadQueue();
  // The backend's queued pointer and key events become this frame's input state.
  Input::BeginFrame();
  // Objects made since the last frame start before anything steps or updates them.
  RunStarts();
  // Physics catches up with scaled time; contacts reach the components after each step.
  RunFixedSteps();
  // Objects made by contact handlers start before the pointer can reach them.
  RunStarts();
  // Colliders' pointer events, then the interface's routing (clicks, drags).
  DispatchPointer();
  // Objects made by clicks (a pop-up, a bought unit) start before their first Update.
  RunStarts();

  WalkHooks<UPDATE_WALK>();
  // Routines and tweens resume after Update, so they see this frame's changes.
  routines_.ResumeDue(t.time, t.unscaledTime, t.frameCount);
  tweens_.Update(static_cast<float>(t.deltaTime), static_cast<float>(unscaledDt));
  // LateUpdate sees where routines and tweens left things (a camera following its target).
  WalkHooks<LATE_UPDATE_WALK>();

  // Destruction asked for during the frame happens once, at its end, while nothing walks a list.
  QueueDueDelayedDestroys();
  FlushDestroyed();
  // A scene change swaps scenes only at the end of a frame, never in the middle of one.
  DoSceneChange();
  FlushDestroyed();  // copies a new scene brought and removed at once never reach Start
  // The frame's preference writes reach the disk in one transaction.
  prefs_->FlushIfDirty();
}

template <Engine::WalkKind kKind>
void Engine::WalkHooks() {
  static constexpr const char* kNames[] = {"Update", "LateUpdate", "FixedUpdate"};
  constexpr unsigned kIdle = 1u << kKind;
  ++walkDepth_;
  std::vector<Behaviour*>& items = walks_[kKind].items;
  const size_t n = items.size();  // components added during the walk wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    // Components made one after another sit side by side in the component pool (component_pool.h),
    // so the walk reads memory in order. The list is read again each time: a hook may add
    // components, and the list move.
    Behaviour* b = items[i];
    if (!b || !b->started_ || !b->enabledCalled_ || b->destroying_) continue;
    // The hook is named here rather than through a member pointer, so that the call is one plain
    // virtual call inside the loop.
    RunHook(*b, kNames[kKind], [b] {
      if constexpr (kKind == UPDATE_WALK)
        b->Update();
      else if constexpr (kKind == LATE_UPDATE_WALK)
        b->LateUpdate();
      else
        b->FixedUpdate();
    });
    if (b->idleHooks_ & kIdle) LeaveWalk(b, kKind);
  }
  --walkDepth_;
}

void Engine::QueueDueDelayedDestroys() {
  if (delayedDestroy_.empty()) return;
  const double now = Time::s_.time;
  // Compacted in place (a destruction without delay does not add to this list).
  size_t kept = 0;
  for (Delayed& d : delayedDestroy_) {
    if (!d.obj) continue;
    if (now + 1e-9 >= d.at)
      RequestDestroy(d.obj.get(), 0);
    else
      delayedDestroy_[kept++] = d;
  }
  delayedDestroy_.resize(kept);
}

void Engine::PostToMainThread(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  mainQueue_.push_back(std::move(fn));
}

bool Engine::IsMainThread() const { return std::this_thread::get_id() == mainThread_ && otherThreadDepth_ == 0; }

void Engine::RunAsOtherThread(const std::function<void()>& fn) {
  ++otherThreadDepth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{otherThreadDepth_};
  fn();
}

void Engine::DrainMainThreadQueue() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    batch.swap(mainQueue_);
  }
  for (auto& fn : batch) {
    try {
      fn();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("A main-thread task failed: ") + e.what());
    }
  }
}

void Engine::ForEachBehaviour(const std::function<void(Behaviour&)>& fn, bool includeInactive) {
  for (Scene* s : LoadedScenes()) {
    std::vector<Ref<Behaviour>> all;
    for (auto& o : s->objects())
      if ((includeInactive || o->activeInHierarchy()) && !o->IsDestroying())
        for (auto& c : o->components()) all.emplace_back(c.get());
    for (auto& r : all)
      if (Behaviour* b = r.get(); b && (includeInactive || b->isActiveAndEnabled())) fn(*b);
  }
}

void Engine::SetFocus(bool hasFocus) {
  ForEachBehaviour([&](Behaviour& b) { RunHook(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(hasFocus); }); });
  EachService([&](EngineService& s) { s.FocusChanged(hasFocus); });
}

void Engine::SetPause(bool paused) {
  ForEachBehaviour([&](Behaviour& b) { RunHook(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); }); });
}

void Engine::BroadcastQuit() {
  ForEachBehaviour([&](Behaviour& b) { RunHook(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); }); });
  EachService([](EngineService& s) { s.Quitting(); });
}
