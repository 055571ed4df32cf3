// The no-network panel and the blocking connectivity probe.
#pragma once

#include <string>

#include "platform/core/engine.h"

// Shows its panel when the device reports no network; the panel's buttons quit or retry.
class CheckInternetConnection : public Behaviour {
 public:
  Ref<GameObject> networkNotAvailablePanel;
  bool checkOnUpdate = false;

  void QuitGame();
  // Starts over from the first scene once the network is back; does nothing while it is not.
  void Retry();
  void Start() override { Check(); }
  void Update() override;

 private:
  void Check();
};

class CNetwork {
 public:
  // Opens a plain HTTP read of a well-known public page ("CONNECTIVITY_PROBE_URL") and tells whether
  // it answered. Blocks the caller for at most the probe's time-out ("CONNECTIVITY_PROBE_TIMEOUT",
  // seconds, default 3); every failure reads as false.
  static bool HasInternet();
  static std::string ProbeUrl();
};
