/*
 * Animates scene objects with coroutines. Most members take a handle on the object, note a start
 * value and pass a small writer to Progress, which keeps the clock and calls the writer with the
 * progress of each frame. The fades meet in FadeColour, which finds the colour through a callback,
 * so one body serves sprites, materials, particles and interface graphics. The sprite ChangeColor,
 * RotateAlways and DoShake run loops of their own. Ref handles are tested again after a wait,
 * because an object can be destroyed while its routine is suspended.
 */
#include "toolkit/actions.h"

#include "platform/core/random.h"
#include "platform/core/time.h"

namespace {
Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}
// Does not limit t, so callers must keep it within 0 and 1: Progress clamps what it passes on, and
// the sprite ChangeColor returns before t can reach 1.
Color LerpColor(const Color& a, const Color& b, float t) {
  return {Mathf::LerpUnclamped(a.r, b.r, t), Mathf::LerpUnclamped(a.g, b.g, t), Mathf::LerpUnclamped(a.b, b.b, t),
          Mathf::LerpUnclamped(a.a, b.a, t)};
}
}  // namespace

Routine Actions::Progress(Ref<GameObject> target, float duration, bool fixedStep, std::function<void(float)> write) {
  float t = 0;
  // The target is tested after every wait and nothing suspends between this test and write, so
  // writers may use the object without a check of their own. A component on it can still vanish
  // alone, and a writer that needs one must check it.
  while (target && t < 1) {
    const float dt = fixedStep ? Time::fixedDeltaTime() : Time::deltaTime();
    if (duration <= 0 || dt <= 0) {
      // Dividing by nothing would give NaN, or a progress that never moves.
      write(1);
      co_return;
    }
    t += dt / duration;
    // Only the written value is clamped. The writers interpolate without limits, so an overshoot
    // passed on as it is would carry them beyond the end value.
    write(Mathf::Clamp01(t));
    co_await NextFrame();
  }
}

Routine Actions::MoveLocal(GameObject* gameObject, Vector3 position, float duration, bool fixedStep) {
  Ref<GameObject> g(gameObject);
  if (!g) co_return;
  // Read once: each step is computed from this point and not from the current position, so
  // anything else that moves the object meanwhile is overwritten.
  const Vector3 start = g->transform().localPosition();
  co_await Progress(g, duration, fixedStep, [g, start, position](float t) {
    g->transform().SetLocalPosition(Vec3::LerpUnclamped(start, position, t));
  });
}

Routine Actions::Move(GameObject* gameObject, Vector3 position, float duration) {
  return MoveLocal(gameObject, position, duration, false);
}

Routine Actions::Move(Transform* trans, Vector3 position, float duration) {
  return MoveLocal(trans ? trans->gameObject() : nullptr, position, duration, false);
}

Routine Actions::MoveWithFixedTime(GameObject* gameObject, Vector3 position, float duration) {
  return MoveLocal(gameObject, position, duration, true);
}

Routine Actions::ZoomTo(GameObject* gameObject, Vector3 scale, float duration) {
  Ref<GameObject> g(gameObject);
  if (!g) co_return;
  const Vector3 start = g->transform().localScale();
  co_await Progress(g, duration, false,
                    [g, start, scale](float t) { g->transform().SetLocalScale(Vec3::LerpUnclamped(start, scale, t)); });
}

Routine Actions::FadeTo(GameObject* obj, float aValue, float aTime) {
  // An object without a sprite renderer passes null on, and the renderer overload then ends
  // without writing.
  return FadeTo(obj ? obj->GetComponent<SpriteRenderer>() : nullptr, aValue, aTime);
}

// colour is a lookup and not a stored pointer, because the component holding the colour can go
// while the object lives on; it is asked again at each step and may answer null.
Routine Actions::FadeColour(Ref<GameObject> target, std::function<Color*()> colour, float aValue, float duration) {
  const Color* now = colour();
  if (!now) co_return;
  // The whole colour is copied, so each step also writes back the red, green and blue of this
  // moment. Fading alpha from 1 to 0 gives 0.75 at t = 0.25.
  const Color start = *now;
  co_await Progress(target, duration, false, [colour, start, aValue](float t) {
    if (Color* c = colour()) *c = LerpColor(start, WithAlpha(start, aValue), t);
  });
}

Routine Actions::FadeTo(SpriteRenderer* sr, float aValue, float aTime) {
  Ref<SpriteRenderer> r(sr);
  return FadeColour(
      sr ? sr->gameObject() : nullptr, [r]() -> Color* { return r ? &r->color : nullptr; }, aValue, aTime);
}

Routine Actions::FadeTo(Renderer* mr, float aValue, float aTime) {
  Ref<Renderer> r(mr);
  return FadeColour(
      mr ? mr->gameObject() : nullptr, [r]() -> Color* { return r ? &r->material.color : nullptr; }, aValue, aTime);
}

Routine Actions::FadeTo(ParticleSystem* particle, float aValue, float aTime) {
  Ref<ParticleSystem> p(particle);
  return FadeColour(
      particle ? particle->gameObject() : nullptr, [p]() -> Color* { return p ? &p->startColor : nullptr; }, aValue,
      aTime);
}

Routine Actions::FadeTo(Text* text, float aValue, float duration) { return FadeGraphic(text, aValue, duration); }
Routine Actions::FadeTo(Image* image, float aValue, float duration) { return FadeGraphic(image, aValue, duration); }

Routine Actions::FadeGraphic(Graphic* graphic, float aValue, float duration) {
  Ref<Graphic> g(graphic);
  return FadeColour(
      graphic ? graphic->gameObject() : nullptr, [g]() -> Color* { return g ? &g->color : nullptr; }, aValue, duration);
}

Routine Actions::ChangeColor(Image* g, Color targetColor, float duration) {
  Ref<Image> i(g);
  if (!i) co_return;
  co_await Progress(i->gameObject(), duration, false, [i, targetColor](float t) {
    // Works on the current colour, so the steps compound: t = 0.25 and then 0.5 leave 0.75 and
    // then 0.375 of the gap. The closing write with t = 1 removes the rest.
    if (i) i->color = LerpColor(i->color, targetColor, t);
  });
}

Routine Actions::ChangeColor(GameObject* obj, Color targetColor, float aTime) {
  Ref<SpriteRenderer> r(obj ? obj->GetComponent<SpriteRenderer>() : nullptr);
  if (!r) co_return;
  float t = 0;
  // With t at 0 this leaves the colour as it is, so the visible change starts a frame later.
  r->color = LerpColor(r->color, targetColor, t);
  co_await NextFrame();
  while (r) {
    const float dt = Time::deltaTime();
    t = aTime > 0 && dt > 0 ? t + dt / aTime : 1;
    // Returns before writing. With aTime 1 and frames of 0.25 s the last write is at t = 0.75,
    // which leaves 0.75 x 0.5 x 0.25, about 9 percent, of the gap.
    if (t >= 1) co_return;
    r->color = LerpColor(r->color, targetColor, t);
    co_await NextFrame();
  }
}

Routine Actions::RotateTo(GameObject* obj, Vector3 target, float duration) {
  Ref<GameObject> g(obj);
  if (!g) co_return;
  // The angles become a single rotation, which holds no count of turns: 370 degrees about an axis
  // asks for the same pose as 10.
  const Quaternion to = Quat::Euler(target);
  co_await Progress(g, duration, false, [g, to](float t) {
    g->transform().SetLocalRotation(Quat::Slerp(g->transform().localRotation(), to, t));
  });
}

Routine Actions::RotateTo(GameObject* obj, Quaternion target, float duration) {
  Ref<GameObject> g(obj);
  if (!g) co_return;
  const Quaternion start = g->transform().rotation();
  co_await Progress(g, duration, false,
                    [g, start, target](float t) { g->transform().SetRotation(Quat::Slerp(start, target, t)); });
}

Routine Actions::RotateBy(GameObject* obj, Vector3 target, float duration) {
  Ref<GameObject> g(obj);
  if (!g) co_return;
  const Quaternion start = g->transform().rotation();
  const Quaternion to = Quat::Euler({start.x + target.x, start.y + target.y, start.z + target.z});
  co_await Progress(g, duration, false,
                    [g, start, to](float t) { g->transform().SetRotation(Quat::Slerp(start, to, t)); });
}

Routine Actions::RotateAlways(GameObject* g, Vector3 rotateDirection, float speed) {
  Ref<GameObject> o(g);
  // Only the object's destruction ends this loop, so a caller that wants it to stop sooner must
  // stop the coroutine. A stopped clock turns by 0 and keeps waiting.
  while (o) {
    Transform& t = o->transform();
    t.SetLocalRotation(t.localRotation() * Quat::AngleAxis(speed * Time::deltaTime(), rotateDirection));
    co_await NextFrame();
  }
}

Routine Actions::DoShake(GameObject* g, float duration, float magnitude, float shakingSpeed) {
  // This overload is no coroutine itself, so the random number is drawn at the call, even for a
  // null object.
  return DoShake(g, duration, magnitude, shakingSpeed, Random::Range(-1000.0f, 1000.0f));
}

Routine Actions::DoShake(GameObject* g, float duration, float magnitude, float shakingSpeed, float randomStart) {
  Ref<GameObject> o(g);
  if (!o) co_return;
  float elapsed = 0;
  const Vector3 original = o->transform().localPosition();
  while (o && elapsed < duration) {
    elapsed += Time::deltaTime();
    const float p = elapsed / duration;
    // Stays 1 up to p = 0.5, is 0.5 at p = 0.75 and 0 at p = 1.
    const float damper = 1.0f - Mathf::Clamp01(2.0f * p - 1.0f);
    const float s = randomStart + p * shakingSpeed;
    // Doubling and subtracting 1 turns a noise value of 0.5 into no offset and 1 into the full
    // magnitude. x and y read the noise along different axes, so they do not move in step.
    const float x = (2.0f * Mathf::PerlinNoise({s, 0, 0}) - 1.0f) * magnitude * damper;
    const float y = (2.0f * Mathf::PerlinNoise({0, s, 0}) - 1.0f) * magnitude * damper;
    o->transform().SetLocalPosition({x, y, original.z});
    co_await NextFrame();
    if (Time::deltaTime() <= 0) break;  // a stopped clock would shake for ever
  }
  if (!o) co_return;
  // A duration of 0.35 goes only 35 percent of the way back from where the loop stopped; 1 or more
  // lands on the start. A caller that needs exact rest must reset the position itself.
  o->transform().SetLocalPosition(Vec3::Lerp(o->transform().localPosition(), original, Mathf::Clamp01(duration)));
  co_await NextFrame();
}

Routine Actions::Jump(Transform* t, Vector3 startPosition, Vector3 endPosition, float jumpDuration, float jumpHeight) {
  Ref<GameObject> g(t ? t->gameObject() : nullptr);
  if (!g) co_return;
  co_await Progress(g, jumpDuration, false, [g, startPosition, endPosition, jumpHeight](float p) {
    // The sine is 0 at the start, 1 halfway and 0 at the end, so a jumpHeight of 2 adds 2 at the
    // midpoint. Rounding can put the last sine just below 0, and max keeps that from dipping under
    // the line.
    const float arc = std::max(0.0f, std::sin(Mathf::PI * p)) * jumpHeight;
    g->transform().SetLocalPosition(Vec3::LerpUnclamped(startPosition, endPosition, p) + Vec3::up * arc);
  });
}

Routine Actions::JumpTo(Transform* t, Vector3 startPosition, Vector3 endPosition, float jumpDuration,
                        float jumpHeight) {
  return Jump(t, startPosition, endPosition, jumpDuration, jumpHeight);
}

void Actions::RotateAgainstTarget(GameObject* obj, GameObject* target) {
  if (!obj || !target) return;
  Transform& t = obj->transform();
  const Quaternion look = Quat::LookRotation(t.position() + target->transform().position(), Vec3::forward);
  // Turns by a share of what remains, 0.16 for a frame of 0.02 s, so it has to be called every
  // frame to keep turning.
  t.SetRotation(Quat::Slerp(t.rotation(), look, Time::deltaTime() * 8.0f));
}
