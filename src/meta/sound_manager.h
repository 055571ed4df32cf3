// The battle scene's named sound clips, played through one gate: the sound-effects switch, which is
// remembered across runs (stored inverted under "isSound": 1 = off). Also timed fade-outs, pitch
// changes, pooled one-shot sound objects and the haptic feedback calls.
//
// Each named clip is an audio player (an AudioSource, usually on a child object named after the clip).
// The headless backend is silent; played() lists, in order, the clips started through the gate.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene_singleton.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "toolkit/object_pool.h"

class SoundManager : public Behaviour {
 public:
  using Clip = Ref<AudioSource>;
  using Clips = std::vector<Ref<AudioSource>>;

  static constexpr const char* IS_SOUND = "isSound";
  static constexpr const char* IS_MUSIC = "isMusic";

  // The first one created; a later one does not replace it while it lives.
  static inline SceneSingleton<SoundManager> Instance;
  // Sound effects on. Survives scene changes; reloaded from "isSound" whenever a manager is created.
  static inline bool isSound = true;
  // Music on. Starts on at every creation, whatever is stored.
  static inline bool isMusic = true;

  Clip button, hit, coin, goal, cheers, ooh, die, feverStart, fireLoop, explode, bonus, gotBonusCoin, throwItem,
      cashOutEnd, miss, cantGetPoint, hitDice, menuBG, gameplayBG, win, run, collide;
  Clips screamsFemale, screamsMale;
  Clip gameOver, point, levelStart, hitAir, objectSlice, slice, warning, celebrate, notEnoughVC, popUp, unlock, vehicle;
  Clips perfects, noteSounds;
  Clip airBG, warningBG, femaleScrime1, waxRolling, levelComplete, winParticle, coinAdd, f_happyReaction,
      f_excitedReaction, f_sadReaction, f_angryReaction;
  Clips woundSplash, happyReactionSound;
  Clip waxPaperPutDone, shavingSound;
  Clips waxPaperPull;
  int index = 0;         // position in perfects
  Ref<ObjectPool> pool;  // the one-shot sound objects

  void Awake() override;
  bool WantsUpdates() const override { return false; }

  // Plays audio when sound is on and audio exists. A startTime of exactly 0 plays from the current
  // position; otherwise play starts at startTime and is scheduled to end endTime - startTime later.
  void PlaySound(const Clip& audio, float startTime = 0, float endTime = 0, float volume = 1, float pitch = 1);
  // The named clip (a single slot, e.g. "button") through the same gate; unknown names do nothing.
  void PlaySound(const std::string& clipName);
  // Plays a named clip through the registered manager; nothing when there is none.
  static void Play(const std::string& clipName);

  // Flips the sound switch, stores it, reports the new state, then tries to start menuBG.
  void ToggleSound(const std::function<void(bool)>& isSoundOn);
  void ToggleMusic(const std::function<void(bool)>& isMusicOn);
  void CheckSound();

  void PlayPerfectSound();
  void ResetSequence() { index = 0; }

  // Stops s at once when smoothEndTime is negative, else fades it out over smoothEndTime seconds of
  // frame time and then stops it (the volume is left where the fade ended).
  void StopBG(const Clip& s, float smoothEndTime);
  void StopAllReactionSound(float isSmoothOff);
  void PauseSound(const Clip& audio);
  bool IsAudioPlaying(const Clip& audio) const;
  void ChangePitch(const Clip& source, float pitch, float duration);
  // When sound is on: an inactive pooled copy of soundObj (made when none is free), placed at t's
  // position when t is given, then activated; its Sound component plays it and frees it when done.
  void PoolAndPlay(const Template& soundObj, const Transform* t = nullptr);

  // Haptic feedback hooks; this game gives none.
  void HapticLight() {}
  void HapticMedium() {}
  void HapticHeavy() {}
  void HapticFail() {}
  void HapticSuccess() {}

  // Named slots, for scene data and by-name play. nullptr for an unknown name.
  Clip* Slot(const std::string& name);
  Clips* ArraySlot(const std::string& name);
  // Makes a child object named clipName with an audio player for clip and puts it in the slot of that
  // name (appended to an array slot). Returns the player; nullptr, logged, for an unknown name.
  AudioSource* AddClip(const std::string& clipName, const AudioClip& clip, bool loop = false);

  // The latest clips started through the gate, oldest first, by slot name (or object name for players
  // outside the slots); at most PLAYED_HISTORY are kept.
  static constexpr size_t PLAYED_HISTORY = 256;
  const std::vector<std::string>& played() const { return played_; }

 private:
  Routine FadeOut(Clip s, float duration);
  std::string NameOf(const AudioSource* audio) const;
  ObjectPool& Pool();

  std::vector<std::string> played_;
};
