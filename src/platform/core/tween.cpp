/*
 * Runs tweens frame by frame and implements the handles that configure them. TweenManager owns the
 * tween records and indexes them by id. A Tween or Sequence handle holds just the id and looks the
 * record up on each call, so a handle to a removed tween does nothing. Update passes a frame's
 * time to Advance, which waits out the delay, starts the tween, moves its clock and writes the
 * value through ApplyAt. A sequence drives its children from its own clock instead. Killing only
 * sets a flag; the record is erased at the end of the outermost Update.
 */
#include "platform/core/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

// t is clamped first, so callers may pass slightly more than 1, but the result can leave the 0 to
// 1 range for the Back and Elastic curves.
float EvaluateEase(Ease ease, float t, float s) {
  t = Mathf::Clamp01(t);
  constexpr float PI = Mathf::PI;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * PI / 2);
    case Ease::OutSine: return std::sin(t * PI / 2);
    case Ease::InOutSine: return -0.5f * (std::cos(PI * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::Unset:
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    // The formula alone gives 2^-10, about 0.001, at t = 0, so the end point is returned exactly
    // to avoid a small jump; the other Expo cases do the same.
    case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    // With the default s, t = 0.5 gives u = -0.5 and 0.25 * (-1.35079 + 1.70158) + 1, about 1.088:
    // past the target before it settles back to 1 at u = 0.
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      const float s2 = s * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
      u -= 2;
      return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
    }
    // Four parabolas that meet at 1. Their low points rise from 0 to 0.75, 0.9375 and 0.984375, so
    // each rebound is shallower than the one before.
    case Ease::OutBounce: {
      if (t < 1 / 2.75f) return 7.5625f * t * t;
      if (t < 2 / 2.75f) {
        const float u = t - 1.5f / 2.75f;
        return 7.5625f * u * u + 0.75f;
      }
      if (t < 2.5f / 2.75f) {
        const float u = t - 2.25f / 2.75f;
        return 7.5625f * u * u + 0.9375f;
      }
      const float u = t - 2.625f / 2.75f;
      return 7.5625f * u * u + 0.984375f;
    }
    case Ease::OutElastic:
      // At t = 1 the formula still gives about 1.0005, so the ends are returned as they are and
      // the tween lands on its exact end value.
      if (t <= 0 || t >= 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * (2 * PI) / 0.3f) + 1;
  }
  return t;
}

// An endless tween counts as one pass. A delay of 0.5, a duration of 2 and 3 loops give 6.5; with
// loops = -1 the result is 2.5.
float TweenCore::TotalDuration() const {
  return delay + (loops < 0 ? duration : duration * static_cast<float>(std::max(loops, 1)));
}

// ---------------------------------------------------------------------------------------------------
// Manager

uint64_t TweenManager::Add(std::unique_ptr<TweenCore> t) {
  t->id = nextId_++;
  index_[t->id] = t.get();
  const uint64_t id = t->id;
  tweens_.push_back(std::move(t));
  return id;
}

TweenCore* TweenManager::Find(uint64_t id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : it->second;
}

// Hands ownership to the caller and leaves a null slot behind, so a loop running over tweens_
// keeps its positions; Update sweeps the slot later. From then on the old handle finds nothing, so
// a tween must be configured before a sequence adopts it.
std::unique_ptr<TweenCore> TweenManager::Take(uint64_t id) {
  for (auto& t : tweens_)
    if (t && t->id == id) {
      index_.erase(id);
      auto out = std::move(t);
      return out;
    }
  return nullptr;
}

// begin captures the start value that apply needs, so it has to run before the first ApplyAt and
// before the user's onStart.
void TweenManager::Begin(TweenCore& t) {
  t.started = true;
  if (t.begin) t.begin(t);
  if (t.onStart) t.onStart();
}

void TweenManager::ApplyAt(TweenCore& t) {
  if (t.isSequence) {
    DriveChildren(t, t.elapsed);
  } else {
    // A zero duration counts as finished, which avoids the division and writes the end value.
    float linear = t.duration > 0 ? Mathf::Clamp01(t.elapsed / t.duration) : 1.0f;
    // Odd passes run mirrored, and the mirroring comes before the easing, so the value retraces
    // the same curve. A quarter into the second pass, linear becomes 0.75.
    if (t.loopType == LoopType::Yoyo && (t.completedLoops % 2) == 1) linear = 1.0f - linear;
    if (t.apply) t.apply(EvaluateEase(t.ease, linear, t.overshoot), linear);
  }
  if (t.onUpdate) t.onUpdate();
}

// Children have no clock of their own: each position is derived from the sequence's time. They are
// visited in the order they were added, so of two children writing the same value the later one
// wins.
void TweenManager::DriveChildren(TweenCore& seq, float time) {
  for (auto& c : seq.children) {
    if (c.callback) {
      // fired limits the callback to once per pass, and the small tolerance keeps rounding from
      // delaying it by a frame.
      if (!c.fired && time + 1e-6f >= c.at) {
        c.fired = true;
        c.callback();
      }
      continue;
    }
    TweenCore& k = *c.tween;
    if (k.complete || k.killed) continue;
    // Update checks just the sequence's own target, so each child's target is checked here. A dead
    // one drops that child while the rest of the sequence plays on.
    if (k.hasTarget && !Object::IsAlive(k.target)) {
      k.killed = true;
      continue;
    }
    // For a child placed at 1 with a delay of 0.5, a sequence time of 2 gives a local time of 0.5.
    const float local = time - c.at - k.delay;
    if (local < 0 && !k.started) continue;
    if (!k.started) Begin(k);
    k.elapsed = std::max(local, 0.0f);
    float linear = k.duration > 0 ? Mathf::Clamp01(k.elapsed / k.duration) : 1.0f;
    if (k.apply) k.apply(EvaluateEase(k.ease, linear, k.overshoot), linear);
    if (k.onUpdate) k.onUpdate();
    if (linear >= 1.0f) {
      k.complete = true;
      if (k.onComplete) k.onComplete();
    }
  }
}

// The return value tells Update whether to keep the tween. A paused tween is kept, and its delay
// stands still too.
bool TweenManager::Advance(TweenCore& t, float dt) {
  if (t.killed) return false;
  if (!t.playing) return true;
  if (!t.started) {
    t.delayElapsed += dt;
    if (t.delayElapsed + 1e-7f < t.delay) return true;
    // Time beyond the delay goes into the first step: a delay of 0.5 reached at 0.53 starts the
    // tween with dt = 0.03.
    dt = t.delayElapsed - t.delay;
    Begin(t);
    // The callbacks run by Begin may have killed the tween.
    if (t.killed) return false;
  }
  const float total = t.isSequence ? t.duration : t.duration;
  if (t.backwards) {
    t.elapsed -= dt;
    if (t.elapsed <= 0) {
      t.elapsed = 0;
      ApplyAt(t);
      t.playing = false;  // rewound: waits for the next play
      return true;
    }
    ApplyAt(t);
    return true;
  }
  t.elapsed += dt;
  // The tolerance lets a tween that is short of the end only by rounding finish in this frame.
  if (t.elapsed + 1e-6f < total) {
    ApplyAt(t);
    return !t.killed;
  }
  // End of a pass.
  const float excess = t.elapsed - total;
  // Clamping makes the last write of the pass land exactly on the end. completedLoops is raised
  // only after that write, because ApplyAt uses it to pick the Yoyo direction of the pass that is
  // ending.
  t.elapsed = total;
  ApplyAt(t);
  if (t.killed) return false;
  ++t.completedLoops;
  if (t.loops < 0 || t.completedLoops < t.loops) {
    // Capturing again makes a relative tween build on its last value: by 5 from 0, the first pass
    // runs 0 to 5 and the second 5 to 10.
    if (t.loopType == LoopType::Incremental && t.begin) t.begin(t);
    // The surplus carries over to keep loops in time: reaching 1.05 in a pass of 1 starts the next
    // at 0.05. It is capped at one pass, so a single call ends at most one.
    t.elapsed = std::min(excess, total);
    // Clearing these flags lets callbacks fire and children begin again, with fresh start values,
    // in the next pass.
    if (t.isSequence)
      for (auto& c : t.children) {
        c.fired = false;
        if (c.tween) c.tween->complete = false, c.tween->started = false;
      }
    return true;
  }
  t.complete = true;
  if (t.onComplete) t.onComplete();
  if (t.autoKill) return false;
  // Without autoKill the finished tween stays, stopped, so that its handle can restart it or play
  // it backwards.
  t.playing = false;
  return !t.killed;
}

// Jumps to the end of a pass and skips remaining loops. An unstarted tween is begun first, because
// apply needs its start value. With autoKill the record is only marked, so the caller's pointer
// stays valid until Update erases it.
void TweenManager::FinishNow(TweenCore& t) {
  if (t.killed || t.complete) return;
  if (!t.started) Begin(t);
  t.backwards = false;
  t.elapsed = t.duration;
  if (t.isSequence) {
    for (auto& c : t.children)
      if (c.tween && !c.tween->started) Begin(*c.tween);
  }
  ApplyAt(t);
  t.complete = true;
  t.playing = false;
  if (t.onComplete) t.onComplete();
  if (t.autoKill) t.killed = true;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  ++depth_;
  // Callbacks may add tweens and reallocate the vector, hence the index loop and the fixed count.
  // Tweens added now get their first step in the next Update.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenCore* t = tweens_[i].get();
    if (!t || t->killed) continue;
    // Checked before Advance because the tween's functions may refer to the target; onComplete
    // does not run in this case.
    if (t->hasTarget && !Object::IsAlive(t->target)) {
      t->killed = true;
      continue;
    }
    if (!Advance(*t, t->ignoreTimeScale ? unscaledDt : scaledDt)) t->killed = true;
  }
  --depth_;
  // An Update called from within a callback must not erase entries the outer loop is still
  // walking, so only the outermost call sweeps.
  if (depth_ == 0) {
    std::erase_if(tweens_, [this](const std::unique_ptr<TweenCore>& t) {
      if (t && !t->killed) return false;
      if (t) index_.erase(t->id);
      return true;
    });
  }
}

int TweenManager::KillTarget(ObjectId target, bool complete) {
  int n = 0;
  for (auto& t : tweens_) {
    if (!t || t->killed || !t->hasTarget || !(t->target == target)) continue;
    if (complete) FinishNow(*t);
    t->killed = true;
    ++n;
  }
  return n;
}

int TweenManager::PlayingCount() const {
  int n = 0;
  for (auto& t : tweens_)
    if (t && !t->killed && t->playing) ++n;
  return n;
}

// No callbacks run. nextId_ keeps counting, so old handles cannot match a tween added later.
void TweenManager::Clear() {
  tweens_.clear();
  index_.clear();
}

// ---------------------------------------------------------------------------------------------------
// Handles

TweenCore* Tween::core() const { return TweenManager::Current() && id_ ? TweenManager::Current()->Find(id_) : nullptr; }

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (auto* c = core()) c->ease = ease, c->overshoot = overshoot;
  return *this;
}
// The delay is read until the tween starts, so a later change counts only after a Restart.
Tween& Tween::SetDelay(float s) {
  if (auto* c = core()) c->delay = s;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* c = core()) c->loops = loops == 0 ? 1 : loops, c->loopType = type;
  return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (auto* c = core()) c->ignoreTimeScale = ignoreTimeScale;
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto* c = core()) c->autoKill = autoKill;
  return *this;
}
// Has to be set before the tween starts, because the flag is read when begin captures the end
// points.
Tween& Tween::SetRelative(bool relative) {
  if (auto* c = core()) c->relative = relative;
  return *this;
}
Tween& Tween::SetTarget(ObjectId target) {
  if (auto* c = core()) c->target = target, c->hasTarget = true;
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto* c = core()) c->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto* c = core()) c->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
  if (auto* c = core()) c->onStart = std::move(fn);
  return *this;
}

bool Tween::IsActive() const {
  auto* c = core();
  return c && !c->killed;
}
bool Tween::IsPlaying() const {
  auto* c = core();
  return c && !c->killed && c->playing && !c->complete;
}
bool Tween::IsComplete() const {
  auto* c = core();
  return c && c->complete;
}
float Tween::Duration() const {
  auto* c = core();
  return c ? c->duration : 0;
}
float Tween::Elapsed() const {
  auto* c = core();
  return c ? c->elapsed : 0;
}
void Tween::Kill(bool complete) {
  if (auto* c = core()) {
    if (complete) TweenManager::FinishNow(*c);
    c->killed = true;
  }
}
void Tween::Complete() {
  if (auto* c = core()) TweenManager::FinishNow(*c);
}
void Tween::Pause() {
  if (auto* c = core()) c->playing = false;
}
void Tween::Play() {
  if (auto* c = core(); c && !c->complete) c->playing = true;
}
// With a delay the tween counts as unstarted again, so it waits and captures a new start value.
// Without one the old start value is kept and a step of 0 writes it at once.
void Tween::Restart() {
  auto* c = core();
  if (!c || c->killed) return;
  c->backwards = false;
  c->complete = false;
  c->playing = true;
  c->completedLoops = 0;
  c->delayElapsed = 0;
  c->elapsed = 0;
  if (c->started) {
    c->started = c->delay <= 0;
    if (c->started) TweenManager::Advance(*c, 0);
  }
}
void Tween::PlayForward() {
  auto* c = core();
  if (!c || c->killed) return;
  c->backwards = false;
  if (c->elapsed < c->duration) c->complete = false, c->playing = true;
}
// Runs back from the current position and stops, paused, at 0. A tween still waiting out its delay
// is stepped over it first, so that a start value exists.
void Tween::PlayBackwards() {
  auto* c = core();
  if (!c || c->killed) return;
  if (!c->started) TweenManager::Advance(*c, c->delay);
  c->backwards = true;
  c->complete = false;
  c->playing = true;
}
void Tween::Rewind() {
  auto* c = core();
  if (!c || c->killed) return;
  c->elapsed = 0;
  c->complete = false;
  c->playing = false;
  // Before the start there is no captured value to write, so only a started tween is put back.
  if (c->started && c->apply) c->apply(EvaluateEase(c->ease, 0, c->overshoot), 0);
}

namespace {
// Moves a tween or callback into the sequence. Tweens stretch the duration when they end later;
// callbacks do not. An empty callback with a default Tween adds nothing, as no tween has id 0.
Sequence& AddChild(Sequence& s, float at, Tween t, std::function<void()> cb) {
  auto* seq = TweenManager::Current()->Find(s.id());
  if (!seq) return s;
  TweenCore::Child child;
  child.at = at;
  if (cb) {
    child.callback = std::move(cb);
  } else {
    child.tween = TweenManager::Current()->Take(t.id());
    if (!child.tween) return s;
    child.tween->inSequence = true;
    // A child plays once per pass of the sequence, so its own loop count is dropped before its
    // length is measured.
    child.tween->loops = 1;
    seq->duration = std::max(seq->duration, at + child.tween->TotalDuration());
  }
  seq->children.push_back(std::move(child));
  return s;
}

// Join starts alongside the tween added last, which need not be the one that starts latest;
// callbacks are passed over.
float LastStart(const TweenCore& seq) {
  for (auto it = seq.children.rbegin(); it != seq.children.rend(); ++it)
    if (it->tween) return it->at;
  return 0;
}
}  // namespace

// Places the tween at the current end. After a 1 second tween, one with delay 0.5 and duration 2
// gets at = 1 and the sequence grows to 3.5.
Sequence& Sequence::Append(Tween t) {
  auto* seq = TweenManager::Current()->Find(id());
  return seq ? AddChild(*this, seq->duration, t, {}) : *this;
}
Sequence& Sequence::Join(Tween t) {
  auto* seq = TweenManager::Current()->Find(id());
  return seq ? AddChild(*this, LastStart(*seq), t, {}) : *this;
}
Sequence& Sequence::Insert(float at, Tween t) { return AddChild(*this, at, t, {}); }
// Adds no child; the longer duration pushes back whatever is appended next.
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* seq = TweenManager::Current()->Find(id())) seq->duration += seconds;
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  auto* seq = TweenManager::Current()->Find(id());
  return seq ? AddChild(*this, seq->duration, {}, std::move(fn)) : *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  return AddChild(*this, at, {}, std::move(fn));
}
