/*
 * Opens the sound device, turns clip names into raw samples in the device's format and plays them
 * on SDL_mixer channels. Play fetches or builds the samples through Pitched, whose cache must keep
 * them alive and unmoved, since the chunks handed to SDL_mixer point straight into it. When a
 * channel ends, SDL_mixer calls a static function that finds the open mixer through a global
 * pointer and passes the channel to the registered callback.
 */
#include "platform/audio/audio_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/audio/clip_synth.h"

namespace {
// SDL_mixer's channel callback takes no user data: the one open mixer is reached through this.
std::atomic<AudioMixer*> g_open{nullptr};
constexpr int FRAME_BYTES = 4;  // 16-bit stereo

// While the device opens, the sound libraries under SDL (ALSA above all) print their own errors for
// each device they try; whether one opened is told once, by the boot, from SDL's answer.
class QuietStandardError {
 public:
  QuietStandardError() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Flushed first so that text already buffered still reaches the real stream.
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
#endif
  }
  ~QuietStandardError() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Flushed while still redirected, so text buffered during the opening is dropped too.
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
#endif
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};
}  // namespace

std::unique_ptr<AudioMixer> AudioMixer::Open(std::string* why) {
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  // The final 0 allows no change of format, so the 16-bit stereo that FRAME_BYTES counts on holds.
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    if (why) *why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<AudioMixer> m(new AudioMixer());
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&m->frequency_, &format, &channels);
  Mix_AllocateChannels(CHANNELS);
  g_open = m.get();
  Mix_ChannelFinished(&AudioMixer::Finished);
  return m;
}

AudioMixer::~AudioMixer() {
  // Unhooked first, because halting the channels would otherwise call back. The chunks are freed
  // only once nothing plays them.
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  g_open = nullptr;
  for (Mix_Chunk* c : channelChunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::Finished(int channel) {
  AudioMixer* m = g_open.load();
  if (!m) return;
  // Held during the call, so once SetFinishedCallback returns the old callback is no longer
  // running. The callback must not set a new one itself, as the mutex is not recursive.
  std::lock_guard<std::mutex> lock(m->callbackMutex_);
  if (m->finished_) m->finished_(channel);
}

void AudioMixer::SetFinishedCallback(std::function<void(int)> fn) {
  std::lock_guard<std::mutex> lock(callbackMutex_);
  finished_ = std::move(fn);
}

const AudioMixer::Clip& AudioMixer::Pitched(const std::string& name, float pitch) {
  // Pitch is limited to 0.1 to 4, so zero and negative values play at 0.1.
  const int hundredths = std::clamp(static_cast<int>(std::lround(pitch * 100)), 10, 400);
  const auto key = std::make_pair(name, hundredths);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  // This reference survives the nested call below, which may add an entry, because std::map does
  // not move its elements.
  Clip& out = clips_[key];
  if (hundredths != 100) {
    // Played faster or slower by resampling the clip at its normal pitch.
    const Clip& base = Pitched(name, 1.0f);
    const size_t frames = base.pcm.size() / FRAME_BYTES;
    // At pitch 1.5, 3000 frames become 2000, and output frame 10 copies source frame 15.
    const double step = hundredths / 100.0;
    const size_t n = static_cast<size_t>(static_cast<double>(frames) / step);
    out.pcm.resize(n * FRAME_BYTES);
    const auto* src = reinterpret_cast<const int16_t*>(base.pcm.data());
    auto* dst = reinterpret_cast<int16_t*>(out.pcm.data());
    for (size_t i = 0; i < n; ++i) {
      const size_t j = std::min(static_cast<size_t>(static_cast<double>(i) * step), frames - 1);
      dst[i * 2] = src[j * 2];
      dst[i * 2 + 1] = src[j * 2 + 1];
    }
    return out;
  }
  const std::vector<uint8_t> wav = ClipSynth::Wav(name);
  Mix_Chunk* decoded = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (decoded) {
    out.pcm.assign(decoded->abuf, decoded->abuf + decoded->alen);
    Mix_FreeChunk(decoded);
  }
  return out;
}

int AudioMixer::Play(const std::string& name, float offset, bool loop, float volume, float pitch) {
  const Clip& clip = Pitched(name, pitch);
  // Whole frames are counted before multiplying, so the left and right samples stay aligned: 0.5 s
  // at 44100 Hz skips 22050 frames, or 88200 bytes.
  const size_t skip = std::min(clip.pcm.size(), static_cast<size_t>(std::max(0.0f, offset) * frequency_) * FRAME_BYTES);
  // Less than one frame left means an offset at the end or a clip that failed to decode, which is
  // kept as empty.
  if (clip.pcm.size() - skip < FRAME_BYTES) return -1;
  // The chunk points into the kept clip; SDL_mixer never frees memory it did not allocate.
  Mix_Chunk* chunk =
      Mix_QuickLoad_RAW(const_cast<Uint8*>(clip.pcm.data() + skip), static_cast<Uint32>(clip.pcm.size() - skip));
  if (!chunk) return -1;
  const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= CHANNELS) {
    Mix_FreeChunk(chunk);
    return -1;
  }
  // The channel was free, so its previous chunk has finished and can go.
  if (channelChunks_[static_cast<size_t>(ch)]) Mix_FreeChunk(channelChunks_[static_cast<size_t>(ch)]);
  channelChunks_[static_cast<size_t>(ch)] = chunk;
  SetVolume(ch, volume);
  return ch;
}

void AudioMixer::Stop(int ch) {
  if (ch >= 0) Mix_HaltChannel(ch);
}
void AudioMixer::Pause(int ch) {
  if (ch >= 0) Mix_Pause(ch);
}
void AudioMixer::Resume(int ch) {
  if (ch >= 0) Mix_Resume(ch);
}
void AudioMixer::SetVolume(int ch, float v) {
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}
void AudioMixer::EndAfter(int ch, double seconds) {
  // SDL_mixer takes 0 or less as removing the time limit, so a time already past becomes 1 ms.
  if (ch >= 0) Mix_ExpireChannel(ch, std::max(1, static_cast<int>(seconds * 1000)));
}
bool AudioMixer::Playing(int ch) const { return ch >= 0 && Mix_Playing(ch) != 0; }
