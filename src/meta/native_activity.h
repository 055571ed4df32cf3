// The bridge to the Android permission plug-in: asks whether a run-time permission is granted or
// refused for good, requests it, and turns the plug-in's reply messages into class-wide events.
// Lives on a persistent object named "NativeActivity", where the plug-in sends its replies.
#pragma once

#include <string>

#include "platform/core/scene_singleton.h"
#include "platform/core/engine.h"
#include "platform/core/static_event.h"

enum class AndroidPermission {
  ACCESS_COARSE_LOCATION,
  ACCESS_FINE_LOCATION,
  ADD_VOICEMAIL,
  BODY_SENSORS,
  CALL_PHONE,
  CAMERA,
  GET_ACCOUNTS,
  PROCESS_OUTGOING_CALLS,
  READ_CALENDAR,
  READ_CALL_LOG,
  READ_CONTACTS,
  READ_EXTERNAL_STORAGE,
  READ_PHONE_STATE,
  READ_SMS,
  RECEIVE_MMS,
  RECEIVE_SMS,
  RECEIVE_WAP_PUSH,
  RECORD_AUDIO,
  SEND_SMS,
  USE_SIP,
  WRITE_CALENDAR,
  WRITE_CALL_LOG,
  WRITE_CONTACTS,
  WRITE_EXTERNAL_STORAGE
};

class NativeActivity : public Behaviour {
 public:
  static inline SceneSingleton<NativeActivity> Instance;
  // Each carries the permission string the reply names.
  static inline StaticEvent<const std::string&> OnPermissionGranted;
  static inline StaticEvent<const std::string&> OnPermissionDeniedOnce;
  static inline StaticEvent<const std::string&> OnPermissionDeniedForever;

  static std::string GetPermissionString(AndroidPermission permission);
  // A plug-in that cannot be reached answers false and requests nothing (the fault is logged).
  static bool IsPermitted(AndroidPermission permission);
  static bool IsPermissionDeniedForever(AndroidPermission permission);
  static void RequestPremission(AndroidPermission permission);

  void _OnPermissionGranted(const std::string& permission) { OnPermissionGranted.Invoke(permission); }
  void _OnPermissionDeniedOnce(const std::string& permission) { OnPermissionDeniedOnce.Invoke(permission); }
  void _OnPermissionDeniedForever(const std::string& permission) { OnPermissionDeniedForever.Invoke(permission); }

  void Awake() override;
  bool OnMessage(const std::string& message, const std::string& argument) override;
  bool WantsUpdates() const override { return false; }
};
