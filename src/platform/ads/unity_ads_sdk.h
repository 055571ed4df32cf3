// Simulated Unity Ads SDK: initialisation, loads and shows of placements by id, reported to the
// listener objects the caller hands in. Loads and shows follow the "unity" network of the ad
// simulation; listeners are held weakly and called on the main thread.
#pragma once

#include <memory>
#include <string>

namespace unity_ads {

enum class InitializationError { INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
enum class LoadError { INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT };
enum class ShowError {
  NOT_INITIALIZED,
  NOT_READY,
  VIDEO_PLAYER_ERROR,
  INVALID_ARGUMENT,
  NO_CONNECTION,
  ALREADY_SHOWING,
  INTERNAL_ERROR
};
enum class ShowCompletionState { SKIPPED, COMPLETED, UNKNOWN };

const char* CodeName(InitializationError e);
const char* CodeName(LoadError e);
const char* CodeName(ShowError e);

class InitializationListener {
 public:
  virtual ~InitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener {
 public:
  virtual ~LoadListener() = default;
  virtual void OnAdLoaded(const std::string& placementId) = 0;
  virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) = 0;
};

class ShowListener {
 public:
  virtual ~ShowListener() = default;
  virtual void OnShowFailure(const std::string& placementId, ShowError error, const std::string& message) = 0;
  virtual void OnShowStart(const std::string& placementId) = 0;
  virtual void OnShowClick(const std::string& placementId) = 0;
  virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

class Advertisement {
 public:
  static void Initialize(const std::string& gameId, bool testMode, std::weak_ptr<InitializationListener> listener);
  static bool isInitialized();
  // A load before initialisation has completed waits for it.
  static void Load(const std::string& placementId, std::weak_ptr<LoadListener> listener);
  static void Show(const std::string& placementId, std::weak_ptr<ShowListener> listener);
};

}  // namespace unity_ads
