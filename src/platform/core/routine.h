// Timed routines: C++20 coroutines owned by a component and resumed once per frame by the engine.
//
//   Routine Blink() {
//     co_await WaitForSeconds(1.0f);   // scaled game time
//     co_await NextFrame();
//     co_await OtherRoutine();         // runs a nested routine to its end
//   }
//   StartCoroutine(Blink());
//
// A routine runs synchronously up to its first wait when it is started. It stops, without running any
// further, when its component's object is destroyed or deactivated or when it is stopped by hand.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    bool failed = false;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine from another routine runs it as a nested step of the same scheduler entry.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  friend class RoutineScheduler;
  Handle handle_;
};

// What a suspended routine waits for.
enum class WaitKind { NextFrame, ScaledTime, RealTime, Until };

struct RoutineState {
  Routine root;
  std::coroutine_handle<> leaf;  // the innermost suspended coroutine, resumed next
  WaitKind kind = WaitKind::NextFrame;
  double until = 0;
  std::function<bool()> predicate;
  int64_t suspendedAtFrame = 0;
  uint64_t id = 0;
  const void* owner = nullptr;  // the component that started it
  bool finished = false;
  bool cancelled = false;
  bool running = false;
};

namespace routine_detail {
RoutineState* StateOf(std::coroutine_handle<Routine::promise_type> h);
void Suspend(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double until,
             std::function<bool()> pred = {});
}  // namespace routine_detail

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Identifies a started routine, for stopping it.
struct Coroutine {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// Owns every running routine and resumes them once per frame, after the components' updates.
class RoutineScheduler {
 public:
  Coroutine Start(const void* owner, Routine routine);
  void Stop(Coroutine c);
  void StopAll(const void* owner);
  void ResumeDue(double scaledTime, double realTime, int64_t frame);
  void Clear();
  size_t Count() const;
  bool IsRunning(Coroutine c) const;

 private:
  void Sweep();
  void Forget(RoutineState* s);
  std::vector<std::unique_ptr<RoutineState>> states_;
  // Lookups by handle and by owner, so that stopping a component's routines costs what it owns.
  std::unordered_map<uint64_t, RoutineState*> byId_;
  std::unordered_map<const void*, std::vector<RoutineState*>> byOwner_;
  uint64_t nextId_ = 1;
  int passDepth_ = 0;
};
