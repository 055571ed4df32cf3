// Application services: quitting, links, identity, reachability, focus and frame rate.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// What opens a web address: true when a browser took it.
using UrlOpener = std::function<bool(const std::string& url)>;

struct ApplicationState {
  bool quitRequested = false;
  std::vector<std::string> openedUrls;
  UrlOpener urlOpener;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int targetFrameRate = -1;
  bool focused = true;
};

class Application {
 public:
  static void Quit();
  static bool isQuitting() { return s_.quitRequested; }
  // Opens a web address in the platform's browser (in the browser build: a new tab); false when
  // there is none to open it. Every address is recorded; on a desktop without an opener (tests,
  // scripted runs) recording is all, and counts as opened.
  static bool OpenURL(const std::string& url);
  // Hands a file the game wrote (a shared screenshot) to the person: the browser build downloads
  // it; elsewhere it stays where it was written.
  static void OfferFile(const std::string& path);
  static const std::vector<std::string>& openedUrls() { return s_.openedUrls; }
  // Backend side: what opens addresses from now on, instead of the host (empty: the host's way).
  static void SetUrlOpener(UrlOpener opener) { s_.urlOpener = std::move(opener); }
  static std::string identifier();
  static std::string version();
  static std::string persistentDataPath();
  static NetworkReachability internetReachability() { return s_.reachability; }
  static void SetInternetReachability(NetworkReachability r) { s_.reachability = r; }
  static int targetFrameRate() { return s_.targetFrameRate; }
  static void SetTargetFrameRate(int fps) { s_.targetFrameRate = fps; }
  static bool isFocused() { return s_.focused; }
  // Backend side: the app lost or regained focus; every component hears OnApplicationFocus.
  static void SetFocus(bool focused);
  static void Reset();

 private:
  static inline ApplicationState s_{};
};
