/*
 * Checks how SoundManager starts, gates, stops and records its clips. Requests pass a shared sound
 * switch before anything plays, and those that get through are appended to played(), which most
 * tests compare as an ordered list of names. Switch states are stored inverted in PlayerPrefs, so
 * a missing entry means on. Timed behaviour such as fades, tweens and pooled copies is observed by
 * running the engine for a set time between checks.
 */
#include "meta/sound.h"
#include "meta_fixture.h"
#include "platform/core/player_prefs.h"

class SoundTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    sm = MakeSoundManager();
  }
  // A one-shot sound object template whose clip lasts `length` seconds.
  static Template OneShot(const std::string& name, float length) {
    // The Sound component needs its source wired before the copy's first frame, because it watches
    // that source to decide when to switch its object off.
    return Template(name, [name, length](GameObject& root) {
      auto* src = root.AddComponent<AudioSource>();
      src->clip = AudioClip{name, length};
      root.AddComponent<Sound>()->source = src;
    });
  }
  SoundManager* sm = nullptr;
};

TEST_F(SoundTest, SoundIsOnAfterAFreshInstallAndTheStoredSwitchIsInverted) {
  EXPECT_TRUE(SoundManager::isSound);
  sm->PlaySound(sm->button, 0, 0, 1, 1);
  EXPECT_TRUE(sm->button->isPlaying());

  // Stored 1 means off and 0 means on, which is why an install with no entry starts audible.
  PlayerPrefs::SetInt("isSound", 1);
  PlayerPrefs::SetInt("isMusic", 1);
  MakeSoundManager();  // a later manager reloads both switches
  EXPECT_FALSE(SoundManager::isSound);
  EXPECT_TRUE(SoundManager::isMusic);  // music is never read back
  // The later manager refreshes the shared switches but does not take over as the registered
  // instance.
  EXPECT_EQ(SoundManager::Instance.get(), sm);
}

TEST_F(SoundTest, ToggleSoundStoresTheInverseAndRestartsTheMenuMusicWhenOn) {
  std::vector<bool> reported;
  auto report = [&](bool on) { reported.push_back(on); };
  sm->PlaySound(sm->gameplayBG);
  sm->ToggleSound(report);
  EXPECT_FALSE(SoundManager::isSound);
  EXPECT_EQ(PlayerPrefs::GetInt("isSound"), 1);
  EXPECT_FALSE(sm->gameplayBG->isPlaying());
  EXPECT_FALSE(sm->menuBG->isPlaying());  // the gate keeps it silent

  sm->ToggleSound(report);
  EXPECT_TRUE(SoundManager::isSound);
  EXPECT_EQ(PlayerPrefs::GetInt("isSound"), 0);
  EXPECT_TRUE(sm->menuBG->isPlaying());
  EXPECT_EQ(reported, (std::vector<bool>{false, true}));
  // The first toggle also asked for the menu music, but a request stopped by the gate leaves no
  // entry, so menuBG appears just once.
  EXPECT_EQ(sm->played(), (std::vector<std::string>{"gameplayBG", "menuBG"}));

  sm->ToggleSound({});  // no completion: still toggles
  EXPECT_FALSE(SoundManager::isSound);
}

TEST_F(SoundTest, ToggleMusicStoresItsFlagButLeavesTheSoundGateAlone) {
  sm->PlaySound(sm->menuBG);
  // Starts as true so that the check below fails if the callback is never called.
  bool last = true;
  sm->ToggleMusic([&](bool on) { last = on; });
  EXPECT_FALSE(last);
  EXPECT_FALSE(SoundManager::isMusic);
  EXPECT_EQ(PlayerPrefs::GetInt("isMusic"), 1);
  EXPECT_TRUE(sm->menuBG->isPlaying());  // stopped, then started again: only the sound switch gates it
  EXPECT_TRUE(SoundManager::isSound);
}

TEST_F(SoundTest, WithSoundOffNothingPlaysAndAOneShotFreesItselfOnItsFirstFrame) {
  sm->ToggleSound({});
  sm->PlaySound(sm->button);
  sm->PlaySound("celebrate");
  sm->PoolAndPlay(OneShot("pop", 1.0f));
  EXPECT_FALSE(sm->button->isPlaying());
  EXPECT_TRUE(sm->played().empty());
  // The gate is tested before a copy is made, so no child object is left behind under the manager.
  EXPECT_EQ(sm->transform().Find("pop"), nullptr);

  // Instantiating by hand bypasses the check in PoolAndPlay; here the Sound component itself sees
  // the switch and deactivates its object.
  GameObject* loose = OneShot("pop", 1.0f).Instantiate();
  Frames(1);
  EXPECT_FALSE(loose->activeSelf());
}

TEST_F(SoundTest, APlayWithAStartTimeEndsOnTheAudioClock) {
  // Ten seconds is far longer than the test, so the stop seen below cannot come from the clip
  // running out.
  sm->AddClip("hit", AudioClip{"hit", 10.0f});
  // The arguments after the clip are start, end, volume and pitch. Playback lasts end minus start,
  // 3 - 2 = 1 s, and pitch does not shorten it: at 1.25 that stretch would take 0.8 s, yet the
  // clip still plays at 0.9 s.
  sm->PlaySound(sm->hit, 2.0f, 3.0f, 0.5f, 1.25f);
  EXPECT_FLOAT_EQ(sm->hit->volume, 0.5f);
  EXPECT_FLOAT_EQ(sm->hit->pitch, 1.25f);
  EXPECT_NEAR(sm->hit->time(), 2.0f, 1e-4);
  RunFor(0.9);
  EXPECT_TRUE(sm->IsAudioPlaying(sm->hit));
  RunFor(0.2);
  EXPECT_FALSE(sm->IsAudioPlaying(sm->hit));
}

TEST_F(SoundTest, StopBGStopsAtOnceOrAfterAFade) {
  // Looping clips do not end by themselves, so each stop below is the work of StopBG.
  sm->menuBG->loop = true;
  sm->gameplayBG->loop = true;
  sm->PlaySound(sm->menuBG);
  sm->PlaySound(sm->gameplayBG);
  sm->StopBG(sm->menuBG, -1);
  EXPECT_FALSE(sm->menuBG->isPlaying());

  // The clip keeps playing while its volume falls and is stopped at the end of the fade; the
  // checks fall at 0.5 s and 1.05 s.
  sm->StopBG(sm->gameplayBG, 1.0f);
  RunFor(0.5);
  EXPECT_TRUE(sm->gameplayBG->isPlaying());
  EXPECT_LT(sm->gameplayBG->volume, 0.5f);
  EXPECT_GT(sm->gameplayBG->volume, 0.0f);
  RunFor(0.55);
  EXPECT_FALSE(sm->gameplayBG->isPlaying());

  sm->PlaySound(sm->gameplayBG);
  // A fade of zero stops at once, just like the negative value above.
  sm->StopBG(sm->gameplayBG, 0);
  EXPECT_FALSE(sm->gameplayBG->isPlaying());
  sm->StopBG({}, 1.0f);  // a missing clip is ignored
}

TEST_F(SoundTest, TheReactionSoundsStopTogether) {
  for (const char* c : {"f_angryReaction", "f_sadReaction", "happyReactionSound", "happyReactionSound"})
    sm->AddClip(c, AudioClip{c, 5.0f});
  // Adding a clip twice under an array name appends a second entry, and the lines below index
  // entry 1.
  ASSERT_EQ(sm->happyReactionSound.size(), 2u);
  sm->PlaySound(sm->f_angryReaction);
  sm->PlaySound(sm->happyReactionSound[1]);
  sm->StopAllReactionSound(-1);
  EXPECT_FALSE(sm->f_angryReaction->isPlaying());
  EXPECT_FALSE(sm->happyReactionSound[1]->isPlaying());
  EXPECT_EQ(sm->played().back(), "happyReactionSound[1]");
}

TEST_F(SoundTest, ThePerfectSequenceStaysOnItsLastClip) {
  sm->PlayPerfectSound();  // no clips: nothing
  for (int i = 0; i < 3; ++i) sm->AddClip("perfects", AudioClip{"perfect" + std::to_string(i), 1.0f});
  // Five calls on three clips use indices 0, 1, 2, 2, 2: the position stops at the last clip
  // instead of wrapping. Only ResetSequence returns it to 0.
  for (int i = 0; i < 5; ++i) sm->PlayPerfectSound();
  sm->ResetSequence();
  sm->PlayPerfectSound();
  EXPECT_EQ(sm->played(), (std::vector<std::string>{"perfects[0]", "perfects[1]", "perfects[2]", "perfects[2]",
                                                    "perfects[2]", "perfects[0]"}));
}

TEST_F(SoundTest, PooledOneShotsAreReusedOnceTheyFinish) {
  const Template pop = OneShot("pop", 0.5f);
  GameObject* where = GameObject::Create("Where");
  where->transform().SetPosition({3, 4, 5});
  sm->PoolAndPlay(pop, &where->transform());
  sm->PoolAndPlay(pop);  // the first is still playing: a second copy
  Frames(1);
  std::vector<GameObject*> copies;
  ASSERT_TRUE(sm->pool);
  // Copies carry their template's name, which picks them out among the pool's children.
  for (Transform* c : sm->pool->transform().children())
    if (c->gameObject()->name() == "pop") copies.push_back(c->gameObject());
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0]->transform().position(), Vector3(3, 4, 5));
  EXPECT_TRUE(copies[0]->activeSelf() && copies[1]->activeSelf());
  EXPECT_EQ(sm->played(), (std::vector<std::string>{"pop", "pop"}));  // nothing plays while a copy is made

  // The 0.5 s clips are over by now. Finished copies are deactivated but stay in the pool, which
  // makes them available for the next play.
  RunFor(0.6);
  EXPECT_FALSE(copies[0]->activeSelf());
  EXPECT_FALSE(copies[1]->activeSelf());
  sm->PoolAndPlay(pop);
  // The third play wakes the first copy again, and it counts as a new entry in the record.
  EXPECT_TRUE(copies[0]->activeSelf());
  EXPECT_EQ(sm->played().size(), 3u);
}

TEST_F(SoundTest, ChangePitchTweensToTheTarget) {
  sm->ChangePitch(sm->button, 2.0f, 0.5f);
  RunFor(0.25);
  EXPECT_GT(sm->button->pitch, 1.0f);
  EXPECT_LT(sm->button->pitch, 2.0f);
  RunFor(0.3);
  EXPECT_FLOAT_EQ(sm->button->pitch, 2.0f);
}

TEST_F(SoundTest, ClipsAreReachedByName) {
  EXPECT_EQ(sm->Slot("celebrate"), &sm->celebrate);
  EXPECT_EQ(sm->ArraySlot("perfects"), &sm->perfects);
  // Array names are not reachable through Slot; they need ArraySlot.
  EXPECT_EQ(sm->Slot("perfects"), nullptr);
  EXPECT_EQ(sm->AddClip("nope", AudioClip{"nope", 1}), nullptr);
  EXPECT_TRUE(log.Contains("No sound slot named nope"));

  SoundManager::Play("celebrate");
  SoundManager::Play("unknown");
  sm->PlaySound("popUp");  // a slot the scene left empty
  EXPECT_EQ(sm->played(), (std::vector<std::string>{"celebrate"}));

  Objects::Destroy(sm->gameObject());
  Frames(1);
  SoundManager::Play("celebrate");  // no manager: nothing, no crash
}

TEST_F(SoundTest, TheRecordOfPlayedClipsKeepsOnlyTheLatest) {
  // With the menuBG play below there are PLAYED_HISTORY + 11 plays, so entries 0 to 10 are
  // dropped. The oldest one kept is i = 11, which is odd and therefore "button".
  for (size_t i = 0; i < SoundManager::PLAYED_HISTORY + 10; ++i) sm->PlaySound(i % 2 ? "button" : "celebrate");
  sm->PlaySound("menuBG");
  ASSERT_EQ(sm->played().size(), SoundManager::PLAYED_HISTORY);
  EXPECT_EQ(sm->played().back(), "menuBG");
  EXPECT_EQ(sm->played().front(), "button");
}
