// Audio players as the game drives them: play, one-shot, pause, stop, pitch, volume, start time and
// a scheduled end on the audio clock. The state here is the engine's; with a sound device the
// playback service makes it audible, headless it is only recorded.
#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"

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
  void SetScheduledEndTime(double dspTime);
  bool isPlaying() const;
  bool isPaused() const { return playing_ && paused_; }
  float time() const;  // play position in seconds
  void SetTime(float seconds);
  const std::vector<std::string>& oneShots() const { return oneShots_; }
  // The pitch each one-shot was played at, by the same index.
  const std::vector<float>& oneShotPitches() const { return oneShotPitches_; }
  void Awake() override;
  bool WantsUpdates() const override { return false; }

 private:
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0;
  float startOffset_ = 0;
  double scheduledEnd_ = -1;
  std::vector<std::string> oneShots_;
  std::vector<float> oneShotPitches_;
};
