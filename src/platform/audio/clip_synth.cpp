/*
 * Builds a clip by mixing tones, noise and sweeps into one float buffer, then packs that buffer as
 * a WAV file. The name picks the recipe in Synth. Each generator adds to what is already there and
 * lengthens the buffer when its part runs past the end, so parts may overlap; the summed level is
 * limited only in Wav.
 */
#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
constexpr float PI = 3.14159265f;
constexpr float RATE = ClipSynth::SAMPLE_RATE;

struct Note {
  float start, length, freq, volume;
};

// A plucked, slightly square tone with a fast attack and an exponential fall.
void Tone(std::vector<float>& out, const Note& n, float decay = 8.0f, float square = 0.25f) {
  const size_t from = static_cast<size_t>(n.start * RATE), count = static_cast<size_t>(n.length * RATE);
  if (out.size() < from + count) out.resize(from + count, 0.0f);
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / RATE;
    // Rises over the first 5 ms, where t * 200 reaches 1, and fades over the last 1/60 s, so that
    // neither end of the note clicks.
    const float env = std::min(1.0f, t * 200.0f) * std::exp(-decay * t) * std::min(1.0f, (n.length - t) * 60.0f);
    const float ph = 2 * PI * n.freq * t;
    const float s = std::sin(ph) * (1 - square) + (std::sin(ph) > 0 ? square : -square) * 0.6f;
    out[from + i] += s * env * n.volume;
  }
}

// Filtered noise with a falling envelope: hits, crowds, drums, confetti.
void Noise(std::vector<float>& out, float start, float length, float volume, float smooth, float decay, uint32_t seed) {
  const size_t from = static_cast<size_t>(start * RATE), count = static_cast<size_t>(length * RATE);
  if (out.size() < from + count) out.resize(from + count, 0.0f);
  float lp = 0;
  for (size_t i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^24 give 0 to just under 1, stretched to the range from -1 to 1.
    // The same seed gives the same noise on every run.
    const float white = static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * 2 - 1;
    // A one-pole low-pass: a smooth of 1 would pass the noise unchanged, while 0.05 follows it
    // slowly and sounds dull.
    lp += (white - lp) * smooth;
    const float t = static_cast<float>(i) / RATE;
    out[from + i] += lp * volume * std::exp(-decay * t) * std::min(1.0f, t * 400.0f);
  }
}

void Sweep(std::vector<float>& out, float length, float f0, float f1, float volume) {
  const size_t count = static_cast<size_t>(length * RATE);
  if (out.size() < count) out.resize(count, 0.0f);
  float ph = 0;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / RATE;
    // The phase is summed sample by sample because the frequency moves: from 400 to 900 Hz it
    // passes 650 Hz halfway. Multiplying the current frequency by t would overshoot the sweep.
    ph += 2 * PI * (f0 + (f1 - f0) * t / length) / RATE;
    out[i] += std::sin(ph) * volume * std::min(1.0f, t * 300.0f) * std::min(1.0f, (length - t) * 30.0f);
  }
}

// Equal temperament around note 69 at 440 Hz: note 81 is twelve steps up and gives 880 Hz.
float Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// A bar-based loop: melody over a bass line; seconds long enough not to tire at once.
void Tune(std::vector<float>& out, const std::vector<int>& melody, const std::vector<int>& bass, float beat,
          float volume) {
  // A zero is a rest. Melody notes take one beat and bass notes two, so 16 melody and 8 bass
  // entries cover the same time: 4.8 s at 0.3 s a beat.
  for (size_t i = 0; i < melody.size(); ++i)
    if (melody[i] > 0) Tone(out, {static_cast<float>(i) * beat, beat * 0.95f, Midi(melody[i]), volume}, 5.0f, 0.2f);
  for (size_t i = 0; i < bass.size(); ++i)
    if (bass[i] > 0)
      Tone(out, {static_cast<float>(i) * beat * 2, beat * 1.9f, Midi(bass[i]), volume * 0.8f}, 2.0f, 0.35f);
  // Sets the length to whole beats, a rest at the end included; otherwise the repeat would come in
  // early.
  out.resize(static_cast<size_t>(static_cast<float>(melody.size()) * beat * RATE), 0.0f);
}

std::vector<float> Synth(const std::string& n) {
  std::vector<float> s;
  if (n == "click")
    Tone(s, {0, 0.06f, 1400, 0.5f}, 60);
  else if (n == "pop_up")
    Sweep(s, 0.12f, 400, 900, 0.4f);
  else if (n == "merge") {
    Tone(s, {0, 0.12f, 660, 0.45f}, 20);
    Tone(s, {0.07f, 0.25f, 990, 0.4f}, 14);
  } else if (n == "spawn")
    Sweep(s, 0.18f, 300, 700, 0.35f);
  else if (n == "coin" || n == "coin_add") {
    Tone(s, {0, 0.08f, 1318, 0.35f}, 25);
    Tone(s, {0.07f, 0.3f, 1760, 0.35f}, 10);
  } else if (n == "unlock" || n == "celebrate" || n == "level_complete" || n == "win_fanfare") {
    const int base = n == "win_fanfare" ? 72 : 67;
    const int steps[] = {0, 4, 7, 12};
    for (int i = 0; i < 4; ++i)
      Tone(s, {i * 0.11f, i == 3 ? 0.6f : 0.14f, Midi(base + steps[i]), 0.35f}, i == 3 ? 3.0f : 10.0f);
  } else if (n == "not_enough_coins" || n == "game_over") {
    Tone(s, {0, 0.18f, 330, 0.4f}, 6, 0.4f);
    Tone(s, {0.16f, n == "game_over" ? 0.6f : 0.25f, 247, 0.4f}, 4, 0.4f);
  } else if (n == "hit")
    Noise(s, 0, 0.12f, 0.6f, 0.3f, 30, 7);
  else if (n == "die") {
    Sweep(s, 0.35f, 400, 120, 0.35f);
    Noise(s, 0, 0.2f, 0.3f, 0.2f, 15, 9);
  } else if (n == "confetti") {
    for (int i = 0; i < 6; ++i) Noise(s, i * 0.05f, 0.1f, 0.35f, 0.8f, 40, 11u + static_cast<uint32_t>(i));
  } else if (n == "battle_drums") {
    for (int i = 0; i < 16; ++i) {
      Tone(s, {i * 0.25f, 0.22f, i % 4 == 0 ? 70.0f : 90.0f, 0.5f}, 18, 0.0f);
      if (i % 2 == 1) Noise(s, i * 0.25f, 0.08f, 0.25f, 0.5f, 40, 21u + static_cast<uint32_t>(i));
    }
    // The last drum ends at about 3.97 s; padding to 4 s keeps the beat even when the clip loops.
    s.resize(static_cast<size_t>(4.0f * RATE), 0.0f);
  } else if (n == "battle_crowd") {
    Noise(s, 0, 4.0f, 0.12f, 0.05f, 0, 33);
  } else if (n == "menu_music") {
    Tune(s, {72, 76, 79, 76, 74, 77, 81, 77, 72, 76, 79, 84, 83, 79, 74, 0}, {48, 53, 55, 48, 45, 53, 55, 55}, 0.3f,
         0.16f);
  } else if (n == "battle_music") {
    Tune(s, {69, 72, 76, 72, 69, 72, 77, 76, 74, 71, 67, 71, 74, 76, 74, 0}, {45, 45, 41, 41, 43, 43, 40, 44}, 0.22f,
         0.16f);
  } else {
    // Any other name: a short tone whose pitch comes from the name, the same every run.
    const size_t h = std::hash<std::string>{}(n);
    Tone(s, {0, 0.2f, 400.0f + static_cast<float>(h % 800), 0.35f}, 12);
  }
  return s;
}

// Writes the low bytes of v, lowest first, as WAV fields need: 44100 in 4 bytes is 44 AC 00 00 in
// hex.
void Le(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}  // namespace

bool ClipSynth::IsMusic(const std::string& n) {
  return n == "menu_music" || n == "battle_music" || n == "battle_drums" || n == "battle_crowd";
}

std::vector<uint8_t> ClipSynth::Wav(const std::string& clipName) {
  const std::vector<float> s = Synth(clipName);
  std::vector<uint8_t> w;
  const uint32_t data = static_cast<uint32_t>(s.size() * 2);
  w.insert(w.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out the first 8 bytes of the 44-byte header, hence 36 plus the sample
  // bytes.
  Le(w, 36 + data, 4);
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Le(w, 16, 4);
  Le(w, 1, 2);  // PCM
  Le(w, 1, 2);  // mono
  Le(w, SAMPLE_RATE, 4);
  Le(w, SAMPLE_RATE * 2, 4);
  Le(w, 2, 2);
  Le(w, 16, 2);
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  Le(w, data, 4);
  // Clamping keeps loud overlaps from wrapping round in 16 bits. A value of -1 becomes -32000,
  // stored as the hex bytes 00 83.
  for (float v : s)
    Le(w, static_cast<uint32_t>(static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32000.0f)) & 0xFFFF, 2);
  return w;
}
