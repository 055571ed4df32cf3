// The engine: owns the scenes, the frame loop and the engine services, and spells out the order of a
// frame in Tick(). One Engine exists at a time (the game executable makes one, each test its own).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "platform/storage/date_time.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/tween.h"

class PreferenceStore;

// A part of the engine that hooks into the frame (a physics world, the ad network stand-ins).
class EngineService {
 public:
  virtual ~EngineService() = default;
  // Called for each fixed step after the components' FixedUpdate: step the world, then hand the
  // collected contacts to the components.
  virtual void FixedStep(float dt) {}
  // Called at the start of each frame, before input.
  virtual void FrameStart() {}
  // The object whose collider is under a screen point, for pointer events; nullptr when none.
  virtual GameObject* PickPointerTarget(const Vector2& screenPoint) { return nullptr; }
  // True when something drawn over the scene (the interface, an ad) takes a press at this point,
  // so that no collider under it sees the press.
  virtual bool BlocksPointer(const Vector2& screenPoint) { return false; }
  // Called once a frame after the colliders' pointer events: the interface's pointer routing.
  virtual void ProcessPointer() {}
  // True while this service covers the whole screen and takes every pointer event (a full-screen ad).
  virtual bool CoversScreen() const { return false; }
  // True while something this service draws over the interface covers the point (a banner).
  virtual bool CoversPoint(const Vector2& screenPoint) const { return CoversScreen(); }
  // Before a scene's objects are destroyed on a scene change.
  virtual void SceneUnloading() {}
  // After the components heard of a focus change or of the quit (a writer's last chance to save).
  virtual void FocusChanged(bool hasFocus) {}
  virtual void Quitting() {}
};

struct EngineOptions {
  std::string dataDir;  // persistent data folder; empty = a fresh temporary folder
  uint64_t seed = 0;
  std::string bundleIdentifier = "com.fennockstudio.mergegame";
  // Also the version a back end's version-bound hide rule names, so it is a decimal number.
  std::string version = "1.0";
  double fixedDeltaTime = 0.02;
  // Local date and time source; empty = the system clock.
  std::function<DateTime()> clock;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static bool Exists();

  // One frame of unscaledDt seconds: main-thread queue, input, Start, fixed steps, Update, routines,
  // tweens, LateUpdate, deferred destruction, scene change.
  void Tick(double unscaledDt);

  SceneRegistry& registry() { return registry_; }
  // Builds a scene now, replacing the active one (start-up and tests).
  bool LoadSceneNow(const std::string& name);
  bool LoadSceneNow(int buildIndex);
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  // Called after a scene was built and made active.
  std::function<void(const Scene&)> onSceneLoaded;

  RoutineScheduler& routines() { return routines_; }
  TweenManager& tweens() { return tweens_; }
  PreferenceStore& prefs() { return *prefs_; }
  const EngineOptions& options() const { return options_; }
  const std::string& dataDir() const { return dataDir_; }

  // Services are installed by the boot, in its written order, and stopped in reverse when the engine
  // ends. Asking for one that was never installed is a fault of the boot, not of the caller.
  template <class T>
  T& AddService(std::unique_ptr<T> s) {
    T& ref = *s;
    if (FindService<T>()) ServiceFault(typeid(T).name(), "installed twice");
    services_.push_back({&typeid(T), std::move(s)});
    return ref;
  }
  template <class T>
  T& Service() {
    T* s = FindService<T>();
    if (!s) ServiceFault(typeid(T).name(), "not installed by the boot");
    return *s;
  }
  // Asked many times a frame: the type's own record is looked for first (a few pointer comparisons),
  // its name only when the record at hand is another copy of it.
  template <class T>
  T* FindService() {
    const std::type_info* type = &typeid(T);
    for (const ServiceEntry& e : services_)
      if (e.type == type) return static_cast<T*>(e.service.get());
    for (const ServiceEntry& e : services_)
      if (*e.type == *type) return static_cast<T*>(e.service.get());
    return nullptr;
  }

  // Work posted from any thread; run on the main thread at the start of the next frame.
  void PostToMainThread(std::function<void()> fn);
  bool IsMainThread() const;
  // Runs fn now, on this thread, as work of another thread: IsMainThread() answers false inside it.
  // A build without threads (the browser's) runs the stand-ins' worker jobs so, and their events take
  // the same path through the main thread's queue as they do where the worker is real.
  void RunAsOtherThread(const std::function<void()>& fn);
  void DrainMainThreadQueue();

  // Local date and time (the injected clock, or the system's).
  DateTime Now() const;
  void SetClock(std::function<DateTime()> clock) { options_.clock = std::move(clock); }

  // Application events, delivered to every component of the loaded scenes.
  void SetFocus(bool hasFocus);
  void SetPause(bool paused);
  void BroadcastQuit();

  // Internals used by GameObject and Behaviour.
  void Register(Behaviour* b);
  void Unregister(Behaviour* b);
  GameObject* NewObject(const std::string& name, Transform* parent);
  void RequestDestroy(GameObject* obj, float delay);
  void RequestDestroy(Behaviour* c);
  void DestroyNow(GameObject* obj);
  void MarkPersistent(GameObject* obj);
  void MoveToScene(GameObject* subtreeRoot, Scene* to);
  void RequestSceneLoad(int buildIndex, std::shared_ptr<AsyncOperation> op);
  void BeginBuild();
  void EndBuild();
  bool Building() const { return buildDepth_ > 0; }
  // Calls fn on every behaviour of active objects in the loaded scenes (persistent scene last).
  void ForEachBehaviour(const std::function<void(Behaviour&)>& fn, bool includeInactive = false);
  std::vector<Scene*> LoadedScenes();
  // How far scaled time has run past the last fixed step, as a share of a step (0 to 1): where
  // drawing puts bodies between their last two steps.
  double FixedStepFraction() const;
  // True while a service covers the whole screen, or the point (see EngineService::CoversPoint).
  bool ScreenCovered() const;
  bool ScreenCoveredAt(const Vector2& screenPoint) const;
  bool Walking() const { return walkDepth_ > 0; }
  // Counts the destructions asked for or done (objects and components). A cache of what is alive and
  // enabled sees from an unchanged count that nothing was marked for destruction since it was made:
  // every other way out (disabling, deactivating) reaches the component's OnDisable.
  uint64_t destroyRequests() const { return destroyRequests_; }

 private:
  enum WalkKind { UPDATE_WALK = 0, LATE_UPDATE_WALK = 1, FIXED_UPDATE_WALK = 2 };
  void RunStarts();
  void RunFixedSteps();
  void FlushDestroyed();
  void DoSceneChange();
  void UnloadActive();
  void ReleaseObject(GameObject* obj);
  void Retire(Behaviour* b);
  void Activate(GameObject* root);
  void DispatchPointer();
  template <WalkKind kKind>
  void WalkHooks();
  void LeaveWalk(Behaviour* b, WalkKind kind);
  void QueueDueDelayedDestroys();
  [[noreturn]] static void ServiceFault(const char* type, const char* what);

  EngineOptions options_;
  std::string dataDir_;
  bool ownsTempDir_ = false;
  SceneRegistry registry_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  RoutineScheduler routines_;
  TweenManager tweens_;
  std::unique_ptr<PreferenceStore> prefs_;
  struct ServiceEntry {
    const std::type_info* type;
    std::unique_ptr<EngineService> service;
  };
  std::vector<ServiceEntry> services_;  // in the order they were installed, which is the order they run in
  // Each service in order, and whether any of them answers yes.
  template <class F>
  void EachService(F&& f) const {
    for (const ServiceEntry& e : services_) f(*e.service);
  }
  template <class F>
  bool AnyService(F&& pred) const {
    for (const ServiceEntry& e : services_)
      if (pred(*e.service)) return true;
    return false;
  }

  // The components of each frame walk (Update, LateUpdate, FixedUpdate) in registration order; a
  // component leaves a walk when it is destroyed or its hook turns out idle. Null slots are compacted
  // at the end of the frame.
  struct Walk {
    std::vector<Behaviour*> items;
    bool dirty = false;
  };
  Walk walks_[3];
  std::vector<Behaviour*> pendingStart_;
  std::vector<Ref<GameObject>> pendingDestroy_;
  std::vector<Ref<Behaviour>> pendingComponentDestroy_;
  struct Delayed {
    Ref<GameObject> obj;
    double at;
  };
  std::vector<Delayed> delayedDestroy_;
  std::vector<GameObject*> builtRoots_;
  int buildDepth_ = 0;
  int walkDepth_ = 0;
  uint64_t destroyRequests_ = 0;
  double fixedAccumulator_ = 0;

  int pendingScene_ = -1;
  std::shared_ptr<AsyncOperation> pendingOp_;
  int asyncFramesLeft_ = 0;

  std::mutex queueMutex_;
  std::vector<std::function<void()>> mainQueue_;
  std::thread::id mainThread_;
  int otherThreadDepth_ = 0;

  Ref<GameObject> pointerTarget_;

  friend class GameObject;
};

namespace Objects {
template <class T>
T* FindObjectOfType(bool includeInactive) {
  for (Scene* s : Engine::Get().LoadedScenes())
    for (auto& obj : s->objects())
      if ((includeInactive || obj->activeInHierarchy()) && !obj->IsDestroying())
        if (T* t = obj->template GetComponent<T>()) return t;
  return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Scene* s : Engine::Get().LoadedScenes())
    for (auto& obj : s->objects())
      if ((includeInactive || obj->activeInHierarchy()) && !obj->IsDestroying())
        for (T* t : obj->template GetComponents<T>()) out.push_back(t);
  return out;
}
}  // namespace Objects
