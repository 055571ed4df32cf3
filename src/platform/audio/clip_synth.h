// The game's sounds, synthesised from a clip's name: clicks, pops, coins, hits, fanfares, noise
// bursts and looping tunes, written as 16-bit mono WAV files in memory. A name it does not know gets
// a short tone of its own, so that every clip the content names is heard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ClipSynth {
constexpr int SAMPLE_RATE = 44100;
// The WAV file of a clip.
std::vector<uint8_t> Wav(const std::string& clipName);
// Music loops forever; effects play once.
bool IsMusic(const std::string& clipName);
}  // namespace ClipSynth
