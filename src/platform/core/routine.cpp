/*
 * Runs coroutines as scheduler entries. Start gives a routine a RoutineState, which its nested
 * routines share, and runs it to its first wait. Each wait records its condition there through
 * Suspend, and ResumeDue resumes the leaf once the condition holds. Stopping only sets a flag;
 * Sweep destroys flagged entries and their frames after the outermost pass.
 */
#include "platform/core/routine.h"

#include <algorithm>
#include <exception>

#include "platform/core/log.h"
#include "platform/core/time.h"

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // A finished child hands control straight to its parent. A root has no continuation, and a
  // failed child skips its parent, so both end the whole entry.
  if (p.continuation && !p.failed) {
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  if (p.state) p.state->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("A timed routine failed: ") + e.what());
  } catch (...) {
    Debug::LogError("A timed routine failed with an unknown error");
  }
  // The whole routine ends: nested parents are not resumed.
  failed = true;
  if (state) state->cancelled = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    // Destroying a suspended frame also destroys the nested Routine objects it holds.
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  // Sharing the parent's state keeps the chain one entry: a wait inside the child suspends the
  // parent with it, and one cancel stops both.
  child.state = parent.promise().state;
  child.continuation = parent;
  if (child.state) child.state->leaf = handle_;
  return handle_;
}

namespace routine_detail {
RoutineState* StateOf(std::coroutine_handle<Routine::promise_type> h) { return h.promise().state; }

void Suspend(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double until, std::function<bool()> pred) {
  RoutineState* s = h.promise().state;
  if (!s) return;
  s->leaf = h;
  s->kind = kind;
  s->until = until;
  s->predicate = std::move(pred);
  // A wait ends in a later frame at the earliest: even WaitForSeconds(0) begun in frame 10 resumes
  // in frame 11 or after. ResumeDue must therefore be given the same frame count.
  s->suspendedAtFrame = Time::frameCount();
}
}  // namespace routine_detail

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  routine_detail::Suspend(h, WaitKind::ScaledTime, Time::timeAsDouble() + seconds);
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  routine_detail::Suspend(h, WaitKind::RealTime, Time::realtimeSinceStartup() + seconds);
}
void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  routine_detail::Suspend(h, WaitKind::NextFrame, 0);
}
void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  routine_detail::Suspend(h, WaitKind::Until, 0, predicate);
}

Coroutine RoutineScheduler::Start(const void* owner, Routine routine) {
  if (!routine.valid()) return {};
  // Held by pointer so that its address, kept in the promise and both lookups, survives growth of
  // states_.
  auto state = std::make_unique<RoutineState>();
  RoutineState* s = state.get();
  s->id = nextId_++;
  s->owner = owner;
  s->root = std::move(routine);
  s->root.handle_.promise().state = s;
  s->leaf = s->root.handle_;
  s->suspendedAtFrame = Time::frameCount();
  // Registered before the first resume, so that the routine's own code can already stop it through
  // its owner.
  states_.push_back(std::move(state));
  byId_[s->id] = s;
  byOwner_[owner].push_back(s);
  // Runs at once up to its first wait, as a started routine does.
  s->running = true;
  s->leaf.resume();
  s->running = false;
  return Coroutine{s->id};
}

void RoutineScheduler::Stop(Coroutine c) {
  // Only marks the entry, since a routine may be stopping itself; one that is running goes on to
  // its next wait and is not resumed after it.
  if (auto it = byId_.find(c.id); it != byId_.end()) it->second->cancelled = true;
}

void RoutineScheduler::StopAll(const void* owner) {
  if (auto it = byOwner_.find(owner); it != byOwner_.end())
    for (RoutineState* s : it->second) s->cancelled = true;
}

bool RoutineScheduler::IsRunning(Coroutine c) const {
  auto it = byId_.find(c.id);
  return it != byId_.end() && !it->second->finished && !it->second->cancelled;
}

void RoutineScheduler::Forget(RoutineState* s) {
  // Must run while the state still exists, because its id and owner are the lookup keys.
  byId_.erase(s->id);
  auto it = byOwner_.find(s->owner);
  if (it == byOwner_.end()) return;
  std::erase(it->second, s);
  if (it->second.empty()) byOwner_.erase(it);
}

void RoutineScheduler::ResumeDue(double scaledTime, double realTime, int64_t frame) {
  // Absorbs rounding in the clocks: a wait until 1.5 is due at 1.49999995.
  constexpr double kEps = 1e-7;
  // Counts nested passes, so that an inner one does not erase entries while an outer one walks
  // states_ by index.
  ++passDepth_;
  const size_t n = states_.size();  // routines started during this pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    RoutineState* s = states_[i].get();
    if (!s || s->finished || s->cancelled || s->running) continue;
    bool due = false;
    switch (s->kind) {
      case WaitKind::NextFrame: due = frame > s->suspendedAtFrame; break;
      case WaitKind::ScaledTime: due = frame > s->suspendedAtFrame && scaledTime + kEps >= s->until; break;
      case WaitKind::RealTime: due = frame > s->suspendedAtFrame && realTime + kEps >= s->until; break;
      case WaitKind::Until: due = frame > s->suspendedAtFrame && s->predicate && s->predicate(); break;
    }
    // The predicate just called may have stopped this routine, so the flag is read again.
    if (!due || s->cancelled) continue;
    s->running = true;
    s->leaf.resume();
    s->running = false;
  }
  --passDepth_;
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (passDepth_ > 0) return;
  std::erase_if(states_, [this](const std::unique_ptr<RoutineState>& s) {
    if (s && (s->running || !(s->finished || s->cancelled))) return false;
    if (s) Forget(s.get());
    return true;
  });
}

void RoutineScheduler::Clear() {
  // Marking comes first so that running entries, which are kept below, are not resumed after their
  // next wait.
  for (auto& s : states_) s->cancelled = true;
  std::erase_if(states_, [this](const std::unique_ptr<RoutineState>& s) {
    if (s->running) return false;
    Forget(s.get());
    return true;
  });
}

// Leaves out ended entries that still await a sweep.
size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (auto& s : states_)
    if (s && !s->finished && !s->cancelled) ++n;
  return n;
}
