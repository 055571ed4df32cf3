/*
 * Carries out a component's enabling, its routines and its memory requests. SetEnabled keeps
 * OnEnable and OnDisable paired through enabledCalled_, which Engine::Activate and Engine::Retire
 * also use. Routines run in the Engine's scheduler with the component as their owner.
 */
#include "platform/core/behaviour.h"

#include <exception>

#include "platform/core/component_pool.h"
#include "platform/core/engine.h"
#include "platform/core/hook_guard.h"
#include "platform/core/log.h"

// Rethrows the exception in flight to learn its type, so it must be called from inside a catch
// handler; elsewhere the bare throw ends the process.
void hook_detail::ReportFailure(const Behaviour& b, const char* hook) {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string(hook) + " of " + b.name() + " failed: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(hook) + " of " + b.name() + " failed");
  }
}

Behaviour::~Behaviour() = default;

void* Behaviour::operator new(std::size_t size) { return component_pool::Allocate(size); }
// The destructor is virtual, so size is that of the most derived class and matches what operator
// new received.
void Behaviour::operator delete(void* p, std::size_t size) { component_pool::Release(p, size); }

Transform& Behaviour::transform() const { return owner()->transform(); }
const std::string& Behaviour::name() const { return gameObject_->name(); }

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroying_;
}

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Transform::NoteInterfaceChange();
  // While the object is still being built, only the flag changes; Engine::Activate reads it when
  // it wakes the component.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || gameObject_->building_ || !awoken_) return;
  Engine& e = Engine::Get();
  if (on && !enabledCalled_) {
    enabledCalled_ = true;
    RunHook(*this, "OnEnable", [&] { OnEnable(); });
    if (!started_) e.Register(this);  // queues Start
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    RunHook(*this, "OnDisable", [&] { OnDisable(); });
  }
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) {
    Debug::LogWarning("A routine cannot start on " + (gameObject_ ? gameObject_->name() : std::string("?")) +
                      ": its object is inactive");
    return {};
  }
  // Never cleared here; it spares components that never started a routine the call in
  // StopAllCoroutines.
  ownsRoutines_ = true;
  return Engine::Get().routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine c) {
  if (c) Engine::Get().routines().Stop(c);
}

void Behaviour::StopAllCoroutines() {
  if (ownsRoutines_ && Engine::Exists()) Engine::Get().routines().StopAll(this);
}

namespace {
// fn is taken by value so that it lives in the coroutine's frame through the wait.
Routine InvokeAfter(std::function<void()> fn, float seconds) {
  co_await WaitForSeconds(seconds);
  fn();
}
}  // namespace

void Behaviour::Invoke(std::function<void()> fn, float seconds) { StartCoroutine(InvokeAfter(std::move(fn), seconds)); }
