/*
 * Mirrors audio sources onto mixer channels, with one voice per source keyed by its id. The source
 * events start, pause or stop that voice, and FrameStart then checks each one against its source.
 * A source that got no channel has no voice, so later events for it do nothing.
 */
#include "platform/audio/audio_playback.h"

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"

namespace {
float Loudness(const AudioSource& s) { return s.mute ? 0.0f : s.volume; }
}  // namespace

AudioPlayback::AudioPlayback(AudioMixer& mixer) : mixer_(mixer), engine_(Engine::Get()) {
  // The mixer's thread says a channel ended; the voice is let go on the main thread.
  mixer_.SetFinishedCallback([this](int channel) {
    engine_.PostToMainThread([this, channel] {
      // The channel may have been reused before this task runs; Playing is then true and the new
      // voice stays.
      std::erase_if(voices_, [&](const auto& kv) { return kv.second.channel == channel && !mixer_.Playing(channel); });
    });
  });
}

AudioPlayback::~AudioPlayback() {
  // Cleared first, or the stops below would post tasks that use this object after it is gone.
  mixer_.SetFinishedCallback({});
  for (auto& [key, v] : voices_) mixer_.Stop(v.channel);
}

AudioPlayback* AudioPlayback::Current() {
  return Engine::Exists() ? Engine::Get().FindService<AudioPlayback>() : nullptr;
}

uint64_t AudioPlayback::Key(const AudioSource& s) { return s.Id().packed(); }

void AudioPlayback::Release(uint64_t key) {
  auto it = voices_.find(key);
  if (it == voices_.end()) return;
  mixer_.Stop(it->second.channel);
  voices_.erase(it);
}

void AudioPlayback::Played(const AudioSource& s) {
  // Released even without a clip, so a restart never leaves the old sound running.
  Release(Key(s));
  if (!s.clip) return;
  const int ch = mixer_.Play(s.clip.name, s.time(), s.loop, Loudness(s), s.pitch);
  if (ch >= 0) voices_[Key(s)] = {Ref<AudioSource>(const_cast<AudioSource*>(&s)), ch};
}

void AudioPlayback::OneShot(const AudioSource& s, const AudioClip& clip, float volumeScale) {
  // The channel is not kept, so later pauses, stops and volume changes do not reach a one-shot.
  mixer_.Play(clip.name, 0, false, Loudness(s) * volumeScale, s.pitch);
}

void AudioPlayback::Paused(const AudioSource& s) {
  if (auto it = voices_.find(Key(s)); it != voices_.end()) mixer_.Pause(it->second.channel);
}

void AudioPlayback::Resumed(const AudioSource& s) {
  if (auto it = voices_.find(Key(s)); it != voices_.end()) mixer_.Resume(it->second.channel);
}

void AudioPlayback::Stopped(const AudioSource& s) { Release(Key(s)); }

void AudioPlayback::EndScheduled(const AudioSource& s, double secondsFromNow) {
  if (auto it = voices_.find(Key(s)); it != voices_.end()) mixer_.EndAfter(it->second.channel, secondsFromNow);
}

void AudioPlayback::FrameStart() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    const AudioSource* s = it->second.source.get();
    // A paused source keeps its channel, so that Resumed can carry on from there.
    if (!s || !s->isActiveAndEnabled() || (!s->isPlaying() && !s->isPaused())) {
      mixer_.Stop(it->second.channel);
      it = voices_.erase(it);
      continue;
    }
    mixer_.SetVolume(it->second.channel, Loudness(*s));
    ++it;
  }
}
