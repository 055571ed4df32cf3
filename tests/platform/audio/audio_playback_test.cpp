// What audio players are asked, made audible on a real mixer (SDL's dummy sound driver): a playing
// source holds a channel until it ends, stops, goes away or is switched off.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_playback.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_synth.h"
#include "support/engine_fixture.h"

namespace {
// The driver variable is set before opening because SDL reads it when audio starts. On failure
// this returns null; SetUp then leaves playback null and the test stops at its first assertion.
std::unique_ptr<AudioMixer> DummyMixer() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string why;
  auto m = AudioMixer::Open(&why);
  EXPECT_TRUE(m) << why;
  return m;
}

class AudioPlaybackTest : public EngineTest {
 protected:
  std::unique_ptr<AudioMixer> mixer = DummyMixer();  // made before the engine, gone after it
  AudioPlayback* playback = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    if (mixer) playback = &engine->AddService(std::make_unique<AudioPlayback>(*mixer));
  }
  AudioSource* Source(const std::string& clip, float length, bool loop = false) {
    auto* a = GameObject::Create(clip)->AddComponent<AudioSource>();
    a->clip = AudioClip{clip, length};
    a->loop = loop;
    return a;
  }
};
}  // namespace

TEST_F(AudioPlaybackTest, ASourceHoldsAChannelUntilItEndsStopsOrGoes) {
  ASSERT_TRUE(playback);
  AudioSource* music = Source("menu_music", 60, true);
  AudioSource* click = Source("click", 0.06f);
  Frames(1);
  music->Play();
  click->Play();
  EXPECT_EQ(playback->voices(), 2u);
  music->Pause();
  // Long enough for the 0.06 s click to end and release its channel, while pausing releases
  // nothing.
  RunFor(0.5);
  EXPECT_EQ(playback->voices(), 1u) << "the click ended; the paused music keeps its channel";
  music->UnPause();
  music->Stop();
  EXPECT_EQ(playback->voices(), 0u);

  music->Play();
  music->gameObject()->SetActive(false);
  Frames(2);
  EXPECT_EQ(playback->voices(), 0u) << "a switched-off source is silent";
  AudioSource* hit = Source("hit", 1);
  hit->Play();
  // The frames that follow let the destruction take effect and the playback service notice the
  // missing source.
  Objects::Destroy(hit->gameObject());
  Frames(2);
  EXPECT_EQ(playback->voices(), 0u) << "a destroyed source gives its channel back";

  AudioSource* board = Source("board", 1);
  board->PlayOneShot(AudioClip{"merge", 0.4f});
  EXPECT_EQ(playback->voices(), 0u) << "a one-shot holds no channel of its source";
  EXPECT_EQ(board->oneShots(), std::vector<std::string>{"merge"});
}

// The made-up last name shows that an unknown clip also gets audible sound rather than silence.
TEST(ClipSynth, EveryClipIsAWavFileWithSound) {
  for (const char* name :
       {"click", "merge", "coin", "win_fanfare", "battle_drums", "menu_music", "a_name_nobody_made"}) {
    const std::vector<uint8_t> wav = ClipSynth::Wav(name);
    ASSERT_GT(wav.size(), 44u) << name;
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF") << name;
    int loudest = 0;
    // Samples start after the 44-byte header as 16-bit little-endian pairs. The cast restores the
    // sign: bytes FF FF give 65535, which becomes -1. Checking i + 1 avoids reading past an odd
    // end.
    for (size_t i = 44; i + 1 < wav.size(); i += 2)
      loudest = std::max(loudest, std::abs(static_cast<int16_t>(wav[i] | (wav[i + 1] << 8))));
    // About 9% of the 16-bit full scale, so near-silent output fails.
    EXPECT_GT(loudest, 3000) << name;
  }
}
