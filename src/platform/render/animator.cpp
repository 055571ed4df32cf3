/*
 * Picks one clip from flags and triggers and fires that clip's events as time passes. Setting a
 * flag or a trigger leads to Evaluate, which chooses the state, and Enter restarts its clock.
 * Update advances the clock, fires the events due and asks Evaluate again when a trigger state has
 * played out. States are tried in the order they were added, and index -1 stands for the idle
 * clip.
 */
#include "platform/render/animator.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/hook_guard.h"
#include "platform/core/time.h"

namespace {
// Update walks the events forward only, so they must be in time order; events at the same time
// keep the order they were given in.
void SortEvents(AnimationClip& clip) {
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}
}  // namespace

void Animator::AddFlagState(const std::string& parameter, AnimationClip clip) {
  SortEvents(clip);
  states_.push_back({parameter, std::move(clip), false, false});
}

void Animator::AddTriggerState(const std::string& parameter, AnimationClip clip, bool isFinal) {
  SortEvents(clip);
  states_.push_back({parameter, std::move(clip), true, isFinal});
}

int Animator::FlagIndex(std::string_view name) const {
  for (size_t i = 0; i < bools_.size(); ++i)
    if (bools_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = FlagIndex(name);
  return i >= 0 && bools_[static_cast<size_t>(i)].on;
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = FlagIndex(name);
  if (i < 0) {
    i = static_cast<int>(bools_.size());
    bools_.push_back({std::string(name), false});
  }
  Flag& f = bools_[static_cast<size_t>(i)];
  // An unchanged value does not evaluate, so setting a flag each frame is cheap. A new flag starts
  // as false, and setting it to false changes no state.
  if (f.on == value) return;
  f.on = value;
  Evaluate();
}

void Animator::SetTrigger(const std::string& name) {
  // The trigger stays queued until a state uses it, and setting it twice queues it twice.
  triggers_.push_back(name);
  Evaluate();
}

void Animator::ResetTrigger(const std::string& name) { std::erase(triggers_, name); }

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

const AnimationClip& Animator::currentClip() const {
  return current_ < 0 ? idleClip : states_[static_cast<size_t>(current_)].clip;
}

// Triggers come before flags and may interrupt anything but a final state, which is never left
// here. Without a trigger, a trigger state plays to its end, and then the first state whose flag
// is on wins.
void Animator::Evaluate() {
  const State* playing = current_ < 0 ? nullptr : &states_[static_cast<size_t>(current_)];
  if (playing && playing->isFinal) return;
  for (size_t i = 0; i < states_.size(); ++i) {
    const State& s = states_[i];
    if (!s.isTrigger) continue;
    auto it = std::find(triggers_.begin(), triggers_.end(), s.parameter);
    if (it == triggers_.end()) continue;
    // One trigger is used up per call; others wait for the next evaluation.
    triggers_.erase(it);
    Enter(static_cast<int>(i));
    return;
  }
  if (playing && playing->isTrigger && stateTime_ < playing->clip.length) return;
  int next = -1;
  for (size_t i = 0; i < states_.size() && next < 0; ++i)
    if (!states_[i].isTrigger && GetBool(states_[i].parameter)) next = static_cast<int>(i);
  // The same flag state is not entered again, so its clip runs on.
  if (next != current_) Enter(next);
}

void Animator::Enter(int state) {
  current_ = state;
  stateTime_ = 0;
  lastTime_ = Time::timeAsDouble();
  nextEvent_ = 0;
  // Counts entries so that Update notices even a restart of the same state.
  ++entries_;
}

void Animator::Fire(const AnimationEvent& e) {
  // Gathered first, because a hook may add or remove components while the events are handed out.
  std::vector<Ref<Behaviour>> receivers;
  for (const auto& c : gameObject()->components())
    if (dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
  for (const Ref<Behaviour>& r : receivers) {
    Behaviour* b = r.get();
    if (b && b->isActiveAndEnabled())
      RunHook(*b, "OnAnimationEvent", [&] { dynamic_cast<AnimationEventReceiver*>(b)->OnAnimationEvent(e); });
  }
}

void Animator::Update() {
  const double now = Time::timeAsDouble();
  stateTime_ += static_cast<float>((now - lastTime_) * speed);
  lastTime_ = now;
  const uint64_t entry = entries_;
  // One round per pass of a looping clip, so a long frame skips no events. With length 1 and time
  // 2.5, two rounds fire every event up to 1, and the third fires those up to 0.5.
  for (;;) {
    const AnimationClip& clip = currentClip();
    const float end = clip.loop ? clip.length : std::max(clip.length, stateTime_);
    while (nextEvent_ < clip.events.size() && clip.events[nextEvent_].time <= std::min(stateTime_, end) + 1e-6f) {
      // Copied and counted before firing, because the hook may change the state or the clips.
      const AnimationEvent e = clip.events[nextEvent_++];
      Fire(e);
      if (entries_ != entry) return;  // the event changed the state; the new one counts from now
    }
    // A looping clip without length stops here, since subtracting 0 would never end the loop.
    if (!clip.loop || clip.length <= 0 || stateTime_ < clip.length) break;
    stateTime_ -= clip.length;
    nextEvent_ = 0;
  }
  if (!currentClip().loop) stateTime_ = std::min(stateTime_, currentClip().length);
  // A trigger state that has played out gives way; otherwise only a change of a flag or a trigger can
  // change the state.
  if (current_ >= 0 && states_[static_cast<size_t>(current_)].isTrigger && stateTime_ >= currentClip().length)
    Evaluate();
}
