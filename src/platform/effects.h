// Particle effects, animation controllers and audio players as the game drives them. The headless
// backend is silent and draws nothing; it records what was asked (tests and the trace read it).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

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
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }
  bool WantsUpdates() const override { return false; }

 private:
  bool playing_ = false;
  int playCount_ = 0;
};

// Animation state machine parameters: flags, triggers and speed. Animation events are plain calls
// the state machine makes; the game code calls them directly.
class Animator : public Behaviour {
 public:
  float speed = 1.0f;
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name) { triggers_.push_back(name); }
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int v) { ints_[name] = v; }
  const std::vector<std::string>& triggers() const { return triggers_; }
  bool WantsUpdates() const override { return false; }

 private:
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::vector<std::string> triggers_;
};

struct AudioClip {
  std::string name;
  float length = 1.0f;  // seconds
  explicit operator bool() const { return !name.empty(); }
};

// The audio clock: seconds since start, in double precision (unscaled time).
class AudioSettings {
 public:
  static double dspTime();
};

class AudioSource : public Behaviour {
 public:
  AudioClip clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  void Play();
  void PlayOneShot(const AudioClip& c, float volumeScale = 1.0f);
  void Pause();
  void UnPause();
  void Stop();
  void SetScheduledEndTime(double dspTime) { scheduledEnd_ = dspTime; }
  bool isPlaying() const;
  float time() const;  // play position in seconds
  void SetTime(float seconds);
  const std::vector<std::string>& oneShots() const { return oneShots_; }
  void Awake() override;
  bool WantsUpdates() const override { return false; }

 private:
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0;
  float startOffset_ = 0;
  double scheduledEnd_ = -1;
  std::vector<std::string> oneShots_;
};
