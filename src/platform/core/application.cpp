/*
 * Keeps process-wide application state in one static record, and passes quit and focus changes on
 * to the Engine's components when an Engine exists.
 */
#include "platform/core/application.h"

#include "platform/core/engine.h"
#include "platform/core/host.h"
#include "platform/core/log.h"

void Application::Quit() {
  if (s_.quitRequested) return;
  // Set before the broadcast, so a quit hook that calls Quit again returns at once.
  s_.quitRequested = true;
  if (Engine::Exists()) Engine::Get().BroadcastQuit();
}

bool Application::OpenURL(const std::string& url) {
  s_.openedUrls.push_back(url);
  if (s_.urlOpener) return s_.urlOpener(url);
  Host::OpenUrl(url);
  return true;
}

void Application::OfferFile(const std::string& path) { Host::OfferFile(path); }

std::string Application::identifier() { return Engine::Get().options().bundleIdentifier; }
std::string Application::version() { return Engine::Get().options().version; }
std::string Application::persistentDataPath() { return Engine::Get().dataDir(); }

void Application::SetFocus(bool focused) {
  if (s_.focused == focused) return;
  // Stored before the hooks run, so isFocused() already gives the new value inside them.
  s_.focused = focused;
  if (Engine::Exists()) {
    Engine::Get().SetPause(!focused);
    Engine::Get().SetFocus(focused);
  }
}

void Application::Reset() { s_ = ApplicationState{}; }
