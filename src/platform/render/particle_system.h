// A particle effect as the game drives it: colours, rotation, play and stop. The window backend
// draws its particles; the headless backend records what was asked.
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
  void Play();
  void Stop();
  // Enables the colour over lifetime with this gradient.
  void SetColorOverLifetime(const Gradient& g);
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }
  bool WantsUpdates() const override { return false; }

 private:
  bool playing_ = false;
  int playCount_ = 0;
};
