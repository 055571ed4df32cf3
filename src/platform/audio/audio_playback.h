// What the audio players are asked, made audible: each AudioSource that plays holds a mixer channel
// for its clip; a one-shot takes a channel of its own. Volume and mute follow the source every frame,
// and a source that ends, stops, is switched off or destroyed gives its channel back. The sources'
// own state stays the engine's, so a run sounds different but plays the same with or without a device.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/core/engine.h"

class AudioMixer;
class AudioSource;
struct AudioClip;

class AudioPlayback : public EngineService {
 public:
  // The engine must exist; the mixer must outlive this service.
  explicit AudioPlayback(AudioMixer& mixer);
  ~AudioPlayback() override;

  // The running engine's playback, or nullptr (headless: silent).
  static AudioPlayback* Current();

  void Played(const AudioSource& s);
  void OneShot(const AudioSource& s, const AudioClip& clip, float volumeScale);
  void Paused(const AudioSource& s);
  void Resumed(const AudioSource& s);
  void Stopped(const AudioSource& s);
  void EndScheduled(const AudioSource& s, double secondsFromNow);

  void FrameStart() override;
  size_t voices() const { return voices_.size(); }

 private:
  struct Voice {
    Ref<AudioSource> source;
    int channel;
  };
  static uint64_t Key(const AudioSource& s);
  void Release(uint64_t key);

  AudioMixer& mixer_;
  Engine& engine_;
  std::unordered_map<uint64_t, Voice> voices_;
};
