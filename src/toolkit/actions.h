// Timed actions that animate one property of a scene object: each returns a routine that steps once
// a frame (run it with StartCoroutine, or co_await it from another routine). The screens slide and
// grow their panels with Move and ZoomTo and fade backdrops with FadeTo.
//
// Shape of every timed member: the first step captures the start value; each step adds the frame
// time / duration to the progress t and writes the value for t limited to [0, 1]; the step after the
// one that reached 1 ends the routine without writing. A routine that cannot progress (a duration of
// 0 or less, or a frame without time because the time scale is 0) writes its end value once and
// ends. A routine whose object is gone ends without writing. Two routines on one property both
// write it every frame; the later one in frame order wins.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/render/particle_system.h"
#include "platform/render/rendering.h"
#include "platform/ui/interface_layer.h"

class Actions {
 public:
  // Local position, linear from where it is.
  static Routine Move(GameObject* gameObject, Vector3 position, float duration);
  static Routine Move(Transform* trans, Vector3 position, float duration);
  // The same, progressing by the physics step length per frame instead of the frame time.
  static Routine MoveWithFixedTime(GameObject* gameObject, Vector3 position, float duration);
  // Local scale, linear from what it is.
  static Routine ZoomTo(GameObject* gameObject, Vector3 scale, float duration);

  // Alpha (colour kept) of the object's sprite renderer, of a mesh renderer's material, of a sprite
  // renderer, of a particle effect's start colour, of a label and of an image.
  static Routine FadeTo(GameObject* obj, float aValue, float aTime);
  static Routine FadeTo(Renderer* mr, float aValue, float aTime);
  static Routine FadeTo(SpriteRenderer* sr, float aValue, float aTime);
  static Routine FadeTo(ParticleSystem* particle, float aValue, float aTime);
  static Routine FadeTo(Text* text, float aValue, float duration);
  static Routine FadeTo(Image* image, float aValue, float duration);

  // Steps from the colour as it is now toward targetColor by the progress t, so the colour closes in
  // faster as t grows. The image member ends on the exact target; the sprite member writes t = 0
  // first and ends as soon as t reaches 1, just short of the target.
  static Routine ChangeColor(Image* g, Color targetColor, float duration);
  static Routine ChangeColor(GameObject* obj, Color targetColor, float aTime);

  // Local rotation, stepped from the current one toward the Euler angles (degrees) by t.
  static Routine RotateTo(GameObject* obj, Vector3 target, float duration);
  // World rotation, from the start toward target.
  static Routine RotateTo(GameObject* obj, Quaternion target, float duration);
  // World rotation toward the rotation whose Euler angles are the start quaternion's x, y, z plus the
  // given degrees (a member without callers; what it should turn by is not settled).
  static Routine RotateBy(GameObject* obj, Vector3 target, float duration);
  // Turns speed degrees a second about rotateDirection in the object's own axes; never ends.
  static Routine RotateAlways(GameObject* g, Vector3 rotateDirection, float speed);
  // Shakes the local x and y around 0 with smooth noise: full strength for the first half of the
  // duration, then falling to 0; then moves back toward the start by min(duration, 1).
  static Routine DoShake(GameObject* g, float duration, float magnitude, float shakingSpeed);
  // The same from a given point of the noise instead of a random one, so that a shake for the eye
  // leaves the game's random numbers alone.
  static Routine DoShake(GameObject* g, float duration, float magnitude, float shakingSpeed, float noiseStart);
  // Local position from startPosition to endPosition with an arc of jumpHeight.
  static Routine Jump(Transform* t, Vector3 startPosition, Vector3 endPosition, float jumpDuration, float jumpHeight);
  static Routine JumpTo(Transform* t, Vector3 startPosition, Vector3 endPosition, float jumpDuration, float jumpHeight);
  // One step of turning toward the look rotation of the sum of both positions, up being world forward.
  static void RotateAgainstTarget(GameObject* obj, GameObject* target);

 private:
  // The shared shape: write(t) each frame for the object's life, as described above.
  static Routine Progress(Ref<GameObject> target, float duration, bool fixedStep, std::function<void(float)> write);
  static Routine MoveLocal(GameObject* gameObject, Vector3 position, float duration, bool fixedStep);
  // A fade of the colour colour() points at (nothing once its owner is gone).
  static Routine FadeColour(Ref<GameObject> target, std::function<Color*()> colour, float aValue, float duration);
  static Routine FadeGraphic(Graphic* graphic, float aValue, float duration);
};
