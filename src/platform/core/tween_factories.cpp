// The tween factories and the transform shortcuts, on the engine's current tween manager.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/tween.h"

namespace {
// t is not clamped, so curves that overshoot carry the value beyond b or back before a.
template <class V>
V LerpValue(const V& a, const V& b, float t) {
  return a + (b - a) * t;
}
template <>
Color LerpValue(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Used for relative tweens, where the given end is an offset from the start value.
template <class V>
V AddValue(const V& a, const V& b) {
  return a + b;
}
template <>
Color AddValue(const Color& a, const Color& b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// Builds and registers a tween around a getter and a setter. A null target leaves it untied.
// Current() is used unchecked here and in the other factories, so a manager must be installed
// before any tween is made.
template <class V>
Tween Make(const ObjectId* target, std::function<V()> get, std::function<void(V)> set, V end, float duration) {
  auto c = std::make_unique<TweenCore>();
  // A negative duration becomes 0, and such a tween writes its end value on its first step after
  // the delay.
  c->duration = std::max(duration, 0.0f);
  if (target) c->target = *target, c->hasTarget = true;
  // begin fills these values and apply reads them later. They are shared because the two functions
  // are stored separately, and std::function needs captures that can be copied.
  auto start = std::make_shared<V>();
  auto endv = std::make_shared<V>(end);
  // The getter runs when the tween starts, not when it is made, so changes during the delay are
  // taken into account. end stays untouched, so a repeated begin adds the same offset to the new
  // start.
  c->begin = [get = std::move(get), start, endv, end](TweenCore& core) {
    *start = get();
    *endv = core.relative ? AddValue(*start, end) : end;
  };
  c->apply = [set = std::move(set), start, endv](float e, float) { set(LerpValue(*start, *endv, e)); };
  return Tween(TweenManager::Current()->Add(std::move(c)));
}
}  // namespace

namespace DOTween {
Tween To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
  return Make<float>(nullptr, std::move(g), std::move(s), end, d);
}
Tween To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
  return Make<Vector3>(nullptr, std::move(g), std::move(s), end, d);
}
Tween To(std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
  return Make<Color>(nullptr, std::move(g), std::move(s), end, d);
}
Tween ToTarget(ObjectId t, std::function<float()> g, std::function<void(float)> s, float end, float d) {
  return Make<float>(&t, std::move(g), std::move(s), end, d);
}
Tween ToTarget(ObjectId t, std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
  return Make<Vector3>(&t, std::move(g), std::move(s), end, d);
}
Tween ToTarget(ObjectId t, std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
  return Make<Color>(&t, std::move(g), std::move(s), end, d);
}
// Both ends are fixed when the tween is made, so there is no begin and nothing to capture. From 10
// to 20 with the default easing, half the time gives an eased 0.75 and reports 17.5. It has no
// target, so whatever onValue refers to must outlive the tween unless SetTarget ties it to an
// object.
Tween Value(float from, float to, float duration, std::function<void(float)> onValue) {
  auto c = std::make_unique<TweenCore>();
  c->duration = std::max(duration, 0.0f);
  c->apply = [from, to, onValue = std::move(onValue)](float e, float) { onValue(from + (to - from) * e); };
  return Tween(TweenManager::Current()->Add(std::move(c)));
}
// The sequence is registered at once, already playing and with a duration of 0. Add its children
// before the next Update, or it completes empty and is removed.
Sequence NewSequence() {
  auto c = std::make_unique<TweenCore>();
  c->isSequence = true;
  c->ease = Ease::Linear;
  return Sequence(TweenManager::Current()->Add(std::move(c)));
}
// Tweens are only marked as killed here; the manager's next Update drops them. With complete set,
// unfinished ones first write their end value and run onComplete.
int Kill(ObjectId target, bool complete) { return TweenManager::Current()->KillTarget(target, complete); }
// Tweens still waiting out their delay are counted, and a sequence counts as one.
int TotalPlaying() { return TweenManager::Current()->PlayingCount(); }
}  // namespace DOTween

namespace Tweens {
namespace {
// The game object's id is the target for all the transform tweens below, so t must belong to one.
// Their functions keep a reference to t, and the manager's check on this target is what stops them
// from being called after the object is gone.
ObjectId Owner(Transform& t) { return t.gameObject()->Id(); }
}  // namespace

// The std::function types are spelled out to choose between the float, Vector3 and Color overloads
// of ToTarget.
Tween DOMove(Transform& t, const Vector3& end, float d) {
  return DOTween::ToTarget(Owner(t), std::function<Vector3()>([&t] { return t.position(); }),
                           std::function<void(Vector3)>([&t](Vector3 v) { t.SetPosition(v); }), end, d);
}
// Each write reads the current position and replaces x alone, so a tween on another axis can run
// at the same time.
Tween DOMoveX(Transform& t, float end, float d) {
  return DOTween::ToTarget(Owner(t), std::function<float()>([&t] { return t.position().x; }),
                           std::function<void(float)>([&t](float v) {
                             auto p = t.position();
                             p.x = v;
                             t.SetPosition(p);
                           }),
                           end, d);
}
Tween DOMoveY(Transform& t, float end, float d) {
  return DOTween::ToTarget(Owner(t), std::function<float()>([&t] { return t.position().y; }),
                           std::function<void(float)>([&t](float v) {
                             auto p = t.position();
                             p.y = v;
                             t.SetPosition(p);
                           }),
                           end, d);
}
// Works relative to the parent, so the object still follows a moving parent during the tween.
Tween DOLocalMove(Transform& t, const Vector3& end, float d) {
  return DOTween::ToTarget(Owner(t), std::function<Vector3()>([&t] { return t.localPosition(); }),
                           std::function<void(Vector3)>([&t](Vector3 v) { t.SetLocalPosition(v); }), end, d);
}
Tween DOLocalMoveX(Transform& t, float end, float d) {
  return DOTween::ToTarget(Owner(t), std::function<float()>([&t] { return t.localPosition().x; }),
                           std::function<void(float)>([&t](float v) {
                             auto p = t.localPosition();
                             p.x = v;
                             t.SetLocalPosition(p);
                           }),
                           end, d);
}
Tween DOLocalMoveY(Transform& t, float end, float d) {
  return DOTween::ToTarget(Owner(t), std::function<float()>([&t] { return t.localPosition().y; }),
                           std::function<void(float)>([&t](float v) {
                             auto p = t.localPosition();
                             p.y = v;
                             t.SetLocalPosition(p);
                           }),
                           end, d);
}
Tween DOScale(Transform& t, const Vector3& end, float d) {
  return DOTween::ToTarget(Owner(t), std::function<Vector3()>([&t] { return t.localScale(); }),
                           std::function<void(Vector3)>([&t](Vector3 v) { t.SetLocalScale(v); }), end, d);
}
Tween DOScale(Transform& t, float end, float d) { return DOScale(t, Vector3(end), d); }

namespace {
// Rotates from the orientation held at the start to a fixed end. glm::slerp takes the shorter arc,
// so an end 270 degrees away is reached by turning 90 degrees the other way, and a full turn shows
// no motion.
Tween RotateTween(Transform& t, const Quaternion& end, float d, bool local) {
  auto c = std::make_unique<TweenCore>();
  c->duration = std::max(d, 0.0f);
  c->target = Owner(t);
  c->hasTarget = true;
  auto start = std::make_shared<Quaternion>();
  c->begin = [&t, start, local](TweenCore&) { *start = local ? t.localRotation() : t.rotation(); };
  c->apply = [&t, start, end, local](float e, float) {
    const Quaternion q = glm::slerp(*start, end, e);
    if (local)
      t.SetLocalRotation(q);
    else
      t.SetRotation(q);
  };
  return Tween(TweenManager::Current()->Add(std::move(c)));
}

// Combines two motions: the path from start to end follows the eased fraction, while the hops
// follow the linear one, so the hops take equal time whatever the easing. Fewer than one jump is
// treated as one.
Tween JumpTween(Transform& t, const Vector3& end, float power, int jumps, float d, bool local) {
  auto c = std::make_unique<TweenCore>();
  c->duration = std::max(d, 0.0f);
  c->target = Owner(t);
  c->hasTarget = true;
  auto start = std::make_shared<Vector3>();
  const int n = std::max(jumps, 1);
  c->begin = [&t, start, local](TweenCore&) { *start = local ? t.localPosition() : t.position(); };
  c->apply = [&t, start, end, power, n, local](float e, float linear) {
    Vector3 p = *start + (end - *start) * e;
    // Each jump is a parabola over an equal share of the time.
    float f = linear * static_cast<float>(n);
    // Keeps the position within the current hop. With two jumps, linear = 0.6 gives 1.2, which is
    // 0.2 into the second hop.
    f -= std::floor(f);
    if (linear >= 1.0f) f = 0;
    // 4f(1 - f) is 0 at both ends of a hop and 1 in the middle, so power is the peak height above
    // the path. At f = 0.2 the lift is 0.64 * power.
    p.y += power * 4.0f * f * (1.0f - f);
    if (local)
      t.SetLocalPosition(p);
    else
      t.SetPosition(p);
  };
  return Tween(TweenManager::Current()->Add(std::move(c)));
}
}  // namespace

// Angles are turned into a quaternion up front, so only the final orientation counts, not how many
// turns the angles describe.
Tween DORotate(Transform& t, const Vector3& e, float d) { return RotateTween(t, Quat::Euler(e), d, false); }
Tween DOLocalRotate(Transform& t, const Vector3& e, float d) { return RotateTween(t, Quat::Euler(e), d, true); }
Tween DORotateQuaternion(Transform& t, const Quaternion& q, float d) { return RotateTween(t, q, d, false); }
Tween DOJump(Transform& t, const Vector3& end, float p, int n, float d) { return JumpTween(t, end, p, n, d, false); }
Tween DOLocalJump(Transform& t, const Vector3& end, float p, int n, float d) {
  return JumpTween(t, end, p, n, d, true);
}

// Offsets the position at random around the place held at the start. Each step writes from that
// stored place and not from the current one, so offsets don't add up, but other changes to the
// local position are overwritten while it runs.
Tween DOShakePosition(Transform& t, float d, float strength) {
  auto c = std::make_unique<TweenCore>();
  c->duration = std::max(d, 0.0f);
  c->target = Owner(t);
  c->hasTarget = true;
  c->ease = Ease::Linear;
  auto start = std::make_shared<Vector3>();
  c->begin = [&t, start](TweenCore&) { *start = t.localPosition(); };
  c->apply = [&t, start, strength](float, float linear) {
    // The last step puts the object back exactly where it began. Killing the tween without
    // completing it skips this and leaves the last offset in place.
    if (linear >= 1.0f) {
      t.SetLocalPosition(*start);
      return;
    }
    // The range shrinks as time passes: a strength of 2 allows offsets up to 0.5 at linear = 0.75.
    // Only x and y shake; z keeps its start value.
    const float k = strength * (1.0f - linear);
    t.SetLocalPosition(*start + Vector3(Random::Range(-k, k), Random::Range(-k, k), 0.0f));
  };
  return Tween(TweenManager::Current()->Add(std::move(c)));
}

// Reaches everything tied to the owning object, including tweens made through ToTarget with the
// same id, not just those from this namespace.
int DOKill(Transform& t, bool complete) { return DOTween::Kill(Owner(t), complete); }
}  // namespace Tweens
