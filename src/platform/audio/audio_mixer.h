// The sound device through SDL_mixer: clips by name (synthesised on first use and kept), played on
// channels from an offset, looped, at a volume and pitch, paused, stopped or ended after a time.
// The mixer's thread reports a channel that ended through the callback it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;

class AudioMixer {
 public:
  static constexpr int CHANNELS = 32;
  // The open device, or nothing with the reason (no sound server, no device).
  static std::unique_ptr<AudioMixer> Open(std::string* why);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Starts a clip from offset seconds on a free channel; the channel, or -1 when none is free.
  int Play(const std::string& clip, float offset, bool loop, float volume, float pitch);
  void Stop(int channel);
  void Pause(int channel);
  void Resume(int channel);
  void SetVolume(int channel, float volume);
  // Ends the channel after the seconds (on the audio clock).
  void EndAfter(int channel, double seconds);
  bool Playing(int channel) const;
  // Called on the mixer's thread with a channel that ended; empty to stop being called.
  void SetFinishedCallback(std::function<void(int)> fn);

 private:
  struct Clip {
    std::vector<uint8_t> pcm;  // device format: 16-bit stereo
  };
  AudioMixer() = default;
  const Clip& Pitched(const std::string& name, float pitch);
  static void Finished(int channel);

  int frequency_ = 44100;
  std::map<std::pair<std::string, int>, Clip> clips_;  // by name and pitch in hundredths
  std::vector<Mix_Chunk*> channelChunks_ = std::vector<Mix_Chunk*>(CHANNELS, nullptr);
  std::mutex callbackMutex_;
  std::function<void(int)> finished_;
};
