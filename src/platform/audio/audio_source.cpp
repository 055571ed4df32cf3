/*
 * Keeps a player's state as a start stamp on the audio clock plus an offset, and works out the
 * position from them when asked, so no per-frame update is needed. Play, pause and stop record the
 * state first and then tell the current AudioPlayback, if there is one.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_playback.h"
#include "platform/core/time.h"

double AudioSettings::dspTime() { return Time::realtimeSinceStartup(); }

void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

// The start offset is left alone, so a position set by SetTime, or kept by Pause, is where the
// clip starts; Stop zeroes it. An earlier scheduled end is dropped.
void AudioSource::Play() {
  playing_ = true;
  paused_ = false;
  startedAt_ = AudioSettings::dspTime();
  scheduledEnd_ = -1;
  if (AudioPlayback* out = AudioPlayback::Current()) out->Played(*this);
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
  if (!c || mute) return;
  oneShots_.push_back(c.name);
  oneShotPitches_.push_back(pitch);
  if (AudioPlayback* out = AudioPlayback::Current()) out->OneShot(*this, c, volumeScale);
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  // Read before paused_ is set, because time() then returns startOffset_ itself.
  startOffset_ = time();
  paused_ = true;
  if (AudioPlayback* out = AudioPlayback::Current()) out->Paused(*this);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  startedAt_ = AudioSettings::dspTime();
  if (AudioPlayback* out = AudioPlayback::Current()) out->Resumed(*this);
}

void AudioSource::Stop() {
  const bool was = playing_;
  playing_ = false;
  paused_ = false;
  startOffset_ = 0;
  if (AudioPlayback* out = was ? AudioPlayback::Current() : nullptr) out->Stopped(*this);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || paused_) return false;
  const double now = AudioSettings::dspTime();
  if (scheduledEnd_ >= 0 && now >= scheduledEnd_) return false;
  if (!loop && clip && time() >= clip.length) return false;
  return true;
}

float AudioSource::time() const {
  if (!playing_) return 0;
  if (paused_) return startOffset_;
  // At pitch 2, three seconds after a start at offset 1, this gives 1 + 3 * 2 = 7; a looping clip
  // of length 5 then reads 2.
  float t = startOffset_ + static_cast<float>((AudioSettings::dspTime() - startedAt_) * pitch);
  if (loop && clip && clip.length > 0) t = std::fmod(t, clip.length);
  return t;
}

void AudioSource::SetTime(float seconds) {
  startOffset_ = std::max(seconds, 0.0f);
  startedAt_ = AudioSettings::dspTime();
  // A clip that sounds jumps to the new place.
  if (AudioPlayback* out = isPlaying() ? AudioPlayback::Current() : nullptr) out->Played(*this);
}

void AudioSource::SetScheduledEndTime(double dspTime) {
  scheduledEnd_ = dspTime;
  if (AudioPlayback* out = AudioPlayback::Current()) out->EndScheduled(*this, dspTime - AudioSettings::dspTime());
}
