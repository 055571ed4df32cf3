/*
 * Gives the back key one action per press, stops and restarts time with the pause panel, and
 * applies the stored sound switch. Being paused is read from the panel, not from a flag, so panel
 * and time scale have to change together, as they do in Pause and Resume.
 */
#include "fruit_drop/pause_menu.h"

#include "fruit_drop/merge_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/player_prefs.h"
#include "platform/core/time.h"
#include "shell/toaster.h"

// A player who never touched the switch has no stored value and reads 0, which is on.
bool PauseMenu::IsSoundOn() { return PlayerPrefs::GetInt(SOUND_KEY, 0) == 0; }

void PauseMenu::Start() { ApplySound(); }

void PauseMenu::Update() {
  // A full-screen ad has the foreground: the back key is its.
  if (Input::GetKeyDown(KeyCode::Escape) && !Engine::Get().ScreenCovered()) Back();
}

void PauseMenu::Back() {
  if (Toaster* t = Toaster::Instance.get(); t && t->IsDialogShown()) {
    t->CloseDialog();
    return;
  }
  if (isPaused()) {
    Resume();
    return;
  }
  for (const Ref<GameObject>& panel : closablePanels)
    if (GameObject* p = panel.get(); p && p->activeSelf()) {
      p->SetActive(false);
      Debug::Log("Back: " + p->name() + " closed");
      return;
    }
  Pause();
}

void PauseMenu::Pause() {
  const MergeManager* board = MergeManager::Instance.get();
  if (isPaused() || !pausePanel || (board && board->hasFailed)) return;
  ApplySound();
  pausePanel->SetActive(true);
  Time::SetTimeScale(0.0f);
  Debug::Log("Paused");
}

void PauseMenu::Resume() {
  if (!isPaused()) return;
  pausePanel->SetActive(false);
  Time::SetTimeScale(1.0f);
  Debug::Log("Resumed");
}

void PauseMenu::Menu() {
  // Time is stopped globally, not by the scene, so it must run again before leaving.
  Time::SetTimeScale(1.0f);
  if (MergeManager* board = MergeManager::Instance.get()) board->MainMenu();
}

void PauseMenu::ToggleSound() {
  const bool on = !IsSoundOn();
  PlayerPrefs::SetInt(SOUND_KEY, on ? 0 : 1);
  ApplySound();
  Debug::Log(on ? "Sound on" : "Sound off");
}

// Mutes the sources that exist at the call; Pause calls it again and so reaches those made since
// Start.
void PauseMenu::ApplySound() {
  const bool on = IsSoundOn();
  for (AudioSource* source : Objects::FindObjectsOfType<AudioSource>(true)) source->mute = !on;
  if (Text* label = soundLabel.get()) label->text = on ? SOUND_ON_TEXT : SOUND_OFF_TEXT;
}
