// A particle effect as the game drives it: colours, rotation, play and stop. The window backend
// draws each play as a short burst of points flying out from the object; the headless backend
// records what was asked.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

// A colour over a particle's lifetime, from its birth to its end.
struct Gradient {
  Color start = Color::White();
  Color end = Color::White();
  bool operator==(const Gradient&) const = default;
};

class ParticleSystem : public Behaviour {
 public:
  Color startColor = Color::White();
  Color colorOverLifetimeStart = Color::White();
  Color colorOverLifetimeEnd = Color::White();
  bool colorOverLifetimeEnabled = false;
  float startRotation = 0;
  float duration = 1.0f;
  bool loop = false;
  // The burst a play gives: how many points, their size and speed in world units.
  int burstCount = 14;
  float startSize = 0.12f;
  float startSpeed = 2.5f;
  // A burst in world space stays where it was played when the object moves on (a hit effect on a
  // projectile that flies on); a local one follows its object.
  bool worldSpace = false;
  // Drawn among the sprites by this order (a sprite renderer's sortingOrder).
  int sortingOrder = 0;
  void Play();
  void Stop();
  // Enables the colour over lifetime with this gradient.
  void SetColorOverLifetime(const Gradient& g);
  // A non-looping effect stops by itself once its duration has passed (scaled game time).
  bool isPlaying() const;
  bool isStopped() const { return !isPlaying(); }
  int playCount() const { return playCount_; }
  // Scaled game time of the last play; negative before the first.
  double playedAt() const { return playedAt_; }
  // The object's world position at the last play.
  const Vector3& playedFrom() const { return playedFrom_; }
  bool WantsUpdates() const override { return false; }

 private:
  bool playing_ = false;
  int playCount_ = 0;
  double playedAt_ = -1;
  Vector3 playedFrom_{0.0f};
};
