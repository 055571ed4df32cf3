/*
 * Plays named and pooled sounds under the isSound switch. A name is looked up in tables of member
 * pointers, and the player found goes through the PlaySound overload for clips, which sets pitch
 * and volume, starts it and records its name. AddClip fills the same slots, and an empty one is
 * simply silent. Fades and pitch changes run on over later frames, so they hold a Clip reference
 * and check it again instead of keeping a raw pointer.
 */
#include "meta/sound_manager.h"

#include <algorithm>
#include <utility>

#include "meta/sound.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"

namespace {
using ClipSlot = SoundManager::Clip SoundManager::*;
using ArraySlotPtr = SoundManager::Clips SoundManager::*;

// Pairs each name with its member, so that Slot and NameOf share one list; a clip member not
// listed here cannot be played by name. The order matters when one player sits in two slots, as
// NameOf returns the first match.
const std::pair<const char*, ClipSlot> kClipSlots[] = {
    {"button", &SoundManager::button},
    {"hit", &SoundManager::hit},
    {"coin", &SoundManager::coin},
    {"goal", &SoundManager::goal},
    {"cheers", &SoundManager::cheers},
    {"ooh", &SoundManager::ooh},
    {"die", &SoundManager::die},
    {"feverStart", &SoundManager::feverStart},
    {"fireLoop", &SoundManager::fireLoop},
    {"explode", &SoundManager::explode},
    {"bonus", &SoundManager::bonus},
    {"gotBonusCoin", &SoundManager::gotBonusCoin},
    {"throwItem", &SoundManager::throwItem},
    {"cashOutEnd", &SoundManager::cashOutEnd},
    {"miss", &SoundManager::miss},
    {"cantGetPoint", &SoundManager::cantGetPoint},
    {"hitDice", &SoundManager::hitDice},
    {"menuBG", &SoundManager::menuBG},
    {"gameplayBG", &SoundManager::gameplayBG},
    {"win", &SoundManager::win},
    {"run", &SoundManager::run},
    {"collide", &SoundManager::collide},
    {"gameOver", &SoundManager::gameOver},
    {"point", &SoundManager::point},
    {"levelStart", &SoundManager::levelStart},
    {"hitAir", &SoundManager::hitAir},
    {"objectSlice", &SoundManager::objectSlice},
    {"slice", &SoundManager::slice},
    {"warning", &SoundManager::warning},
    {"celebrate", &SoundManager::celebrate},
    {"notEnoughVC", &SoundManager::notEnoughVC},
    {"popUp", &SoundManager::popUp},
    {"unlock", &SoundManager::unlock},
    {"vehicle", &SoundManager::vehicle},
    {"airBG", &SoundManager::airBG},
    {"warningBG", &SoundManager::warningBG},
    {"femaleScrime1", &SoundManager::femaleScrime1},
    {"waxRolling", &SoundManager::waxRolling},
    {"levelComplete", &SoundManager::levelComplete},
    {"winParticle", &SoundManager::winParticle},
    {"coinAdd", &SoundManager::coinAdd},
    {"f_happyReaction", &SoundManager::f_happyReaction},
    {"f_excitedReaction", &SoundManager::f_excitedReaction},
    {"f_sadReaction", &SoundManager::f_sadReaction},
    {"f_angryReaction", &SoundManager::f_angryReaction},
    {"waxPaperPutDone", &SoundManager::waxPaperPutDone},
    {"shavingSound", &SoundManager::shavingSound},
};

const std::pair<const char*, ArraySlotPtr> kArraySlots[] = {
    {"screamsFemale", &SoundManager::screamsFemale}, {"screamsMale", &SoundManager::screamsMale},
    {"perfects", &SoundManager::perfects},           {"noteSounds", &SoundManager::noteSounds},
    {"woundSplash", &SoundManager::woundSplash},     {"happyReactionSound", &SoundManager::happyReactionSound},
    {"waxPaperPull", &SoundManager::waxPaperPull},
};
}  // namespace

void SoundManager::Awake() {
  Instance.Register(this);
  CheckSound();
}

void SoundManager::CheckSound() {
  isSound = PlayerPrefs::GetInt(IS_SOUND, 0) == 0;
  isMusic = true;
}

void SoundManager::PlaySound(const Clip& audio, float startTime, float endTime, float volume, float pitch) {
  AudioSource* a = audio.get();
  // Returning here also keeps a refused clip out of played_, which lists only what was started.
  if (!isSound || !a) return;
  a->pitch = pitch;
  a->volume = volume;
  if (startTime == 0) {
    a->Play();
  } else {
    a->SetTime(startTime);
    a->Play();
    // The end is set on the audio clock: startTime 2 and endTime 5 at dspTime 100 schedule the end
    // at 103.
    a->SetScheduledEndTime(AudioSettings::dspTime() + (endTime - startTime));
  }
  // At 256 entries the oldest goes before the new one is added, so the size stays within the
  // limit.
  if (played_.size() >= PLAYED_HISTORY) played_.erase(played_.begin());
  played_.push_back(NameOf(a));
}

void SoundManager::PlaySound(const std::string& clipName) {
  if (Clip* slot = Slot(clipName)) PlaySound(*slot, 0, 0, 1, 1);
}

void SoundManager::Play(const std::string& clipName) {
  if (SoundManager* sm = Instance.get()) sm->PlaySound(clipName);
}

void SoundManager::ToggleSound(const std::function<void(bool)>& isSoundOn) {
  if (isSound) {
    isSound = false;
    PlayerPrefs::SetInt(IS_SOUND, 1);
    if (isSoundOn) isSoundOn(false);
    if (gameplayBG) gameplayBG->Stop();
    if (menuBG) menuBG->Stop();
  } else {
    isSound = true;
    PlayerPrefs::SetInt(IS_SOUND, 0);
    if (isSoundOn) isSoundOn(true);
  }
  // After switching off, the gate refuses this call, so menuBG starts only when the sound has just
  // come on.
  PlaySound(menuBG, 0, 0, 1, 1);
}

void SoundManager::ToggleMusic(const std::function<void(bool)>& isMusicOn) {
  if (isMusic) {
    isMusic = false;
    PlayerPrefs::SetInt(IS_MUSIC, 1);
    if (isMusicOn) isMusicOn(false);
    if (gameplayBG) gameplayBG->Stop();
    if (menuBG) menuBG->Stop();
  } else {
    isMusic = true;
    PlayerPrefs::SetInt(IS_MUSIC, 0);
    if (isMusicOn) isMusicOn(true);
  }
  PlaySound(menuBG, 0, 0, 1, 1);
}

void SoundManager::PlayPerfectSound() {
  if (perfects.empty()) return;
  // index is public and perfects can change, so it is brought into range before it is used.
  index = std::clamp(index, 0, static_cast<int>(perfects.size()) - 1);
  PlaySound(perfects[static_cast<size_t>(index)], 0, 0, 1, 1);
  // Stays at the last clip: with three clips, successive calls play 0, 1, 2, 2 until
  // ResetSequence.
  index = std::min(index + 1, static_cast<int>(perfects.size()) - 1);
}

void SoundManager::StopBG(const Clip& s, float smoothEndTime) {
  if (!s) return;
  if (smoothEndTime < 0) {
    s->Stop();
    return;
  }
  // A time of 0 comes here too; the loop in FadeOut then does not run, so nothing is divided by 0
  // and the clip just stops.
  StartCoroutine(FadeOut(s, smoothEndTime));
}

Routine SoundManager::FadeOut(Clip s, float duration) {
  float elapsed = 0;
  while (elapsed < duration) {
    AudioSource* a = s.get();
    if (!a) co_return;
    const float v = a->volume;
    // Each frame scales the volume left by the frame before, so the fade falls faster than a
    // straight line. From 1 over 1 s with 0.25 s frames it goes 1, 0.75, 0.375, 0.09375.
    a->volume = v - v * std::clamp(elapsed / duration, 0.0f, 1.0f);
    elapsed += Time::deltaTime();
    co_await NextFrame();
  }
  if (AudioSource* a = s.get()) a->Stop();
}

// isSmoothOff is passed on as the fade time: 0.5 fades for half a second, a negative value stops
// at once.
void SoundManager::StopAllReactionSound(float isSmoothOff) {
  StopBG(f_angryReaction, isSmoothOff);
  StopBG(f_sadReaction, isSmoothOff);
  for (const Clip& c : happyReactionSound) StopBG(c, isSmoothOff);
}

void SoundManager::PauseSound(const Clip& audio) {
  if (audio) audio->Pause();
}

bool SoundManager::IsAudioPlaying(const Clip& audio) const { return audio && audio->isPlaying(); }

void SoundManager::ChangePitch(const Clip& source, float pitch, float duration) {
  AudioSource* a = source.get();
  if (!a) return;
  // The tween may outlive the source, so both functions hold this reference; with the source gone
  // the getter gives 1 and the setter does nothing.
  Clip ref = source;
  DOTween::ToTarget(
      a->Id(), [ref] { return ref ? ref->pitch : 1.0f; },
      [ref](float p) {
        if (ref) ref->pitch = p;
      },
      pitch, duration);
}

ObjectPool& SoundManager::Pool() {
  if (!pool) {
    GameObject* holder = GameObject::Create("SoundPool", &transform());
    auto* p = holder->AddComponent<ObjectPool>();
    p->autoPreload = false;  // copies are made as sounds are asked for
    pool = p;
  }
  return *pool;
}

void SoundManager::PoolAndPlay(const Template& soundObj, const Transform* t) {
  if (!isSound || !soundObj) return;
  GameObject* obj = Pool().Pool(soundObj);
  if (!obj) return;
  if (t) obj->transform().SetPosition(t->position());
  // Comes last because activation makes Sound::OnEnable play, and the copy should be in position
  // by then.
  obj->SetActive(true);
}

SoundManager::Clip* SoundManager::Slot(const std::string& name) {
  for (const auto& [n, slot] : kClipSlots)
    if (name == n) return &(this->*slot);
  return nullptr;
}

SoundManager::Clips* SoundManager::ArraySlot(const std::string& name) {
  for (const auto& [n, slot] : kArraySlots)
    if (name == n) return &(this->*slot);
  return nullptr;
}

AudioSource* SoundManager::AddClip(const std::string& clipName, const AudioClip& clip, bool loop) {
  Clip* slot = Slot(clipName);
  Clips* array = slot ? nullptr : ArraySlot(clipName);
  if (!slot && !array) {
    Debug::LogWarning("No sound slot named " + clipName);
    return nullptr;
  }
  GameObject* child = GameObject::Create(clipName, &transform());
  AudioSource* source = child->AddComponent<AudioSource>();
  source->clip = clip;
  source->loop = loop;
  // A single slot is pointed at the new player, replacing the one it held; an array slot grows by
  // one.
  if (slot)
    *slot = source;
  else
    array->push_back(source);
  return source;
}

// audio must not be null, since an empty slot would match it; PlaySound checks that first. The
// third clip of perfects gives "perfects[2]".
std::string SoundManager::NameOf(const AudioSource* audio) const {
  for (const auto& [n, slot] : kClipSlots)
    if ((this->*slot).get() == audio) return n;
  for (const auto& [n, slot] : kArraySlots) {
    const Clips& clips = this->*slot;
    for (size_t i = 0; i < clips.size(); ++i)
      if (clips[i].get() == audio) return std::string(n) + "[" + std::to_string(i) + "]";
  }
  return audio->gameObject() ? audio->gameObject()->name() : audio->clip.name;
}
