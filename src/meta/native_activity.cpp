/*
 * Turns permission questions and requests into static calls on the Java plug-in class, and its
 * replies into events. The static methods build the full permission name from the enum and go
 * through Plugin(); a std::exception is logged instead of reaching the caller. A request returns
 * nothing: its outcome arrives later as a named message, which OnMessage routes to the handler
 * that raises the matching event.
 */
#include "meta/native_activity.h"

#include "platform/android/android_bridge.h"
#include "platform/core/log.h"

namespace {
// Indexed by the value of AndroidPermission, so the order must match the enum: CAMERA is 5 and
// kNames[5] is "CAMERA". A new permission goes at the same position in both.
constexpr const char* kNames[] = {"ACCESS_COARSE_LOCATION",
                                  "ACCESS_FINE_LOCATION",
                                  "ADD_VOICEMAIL",
                                  "BODY_SENSORS",
                                  "CALL_PHONE",
                                  "CAMERA",
                                  "GET_ACCOUNTS",
                                  "PROCESS_OUTGOING_CALLS",
                                  "READ_CALENDAR",
                                  "READ_CALL_LOG",
                                  "READ_CONTACTS",
                                  "READ_EXTERNAL_STORAGE",
                                  "READ_PHONE_STATE",
                                  "READ_SMS",
                                  "RECEIVE_MMS",
                                  "RECEIVE_SMS",
                                  "RECEIVE_WAP_PUSH",
                                  "RECORD_AUDIO",
                                  "SEND_SMS",
                                  "USE_SIP",
                                  "WRITE_CALENDAR",
                                  "WRITE_CALL_LOG",
                                  "WRITE_CONTACTS",
                                  "WRITE_EXTERNAL_STORAGE"};

// Built on the first call, inside the caller's try block, so a constructor that throws is caught
// there; the next call then tries to build it again.
const AndroidJavaClass& Plugin() {
  static const AndroidJavaClass plugin(PermissionPlugin::CLASS_NAME);
  return plugin;
}
}  // namespace

// A value past the 24 names yields its number instead of reading beyond the table: 24 gives
// "android.permission.24".
std::string NativeActivity::GetPermissionString(AndroidPermission p) {
  const auto i = static_cast<size_t>(p);
  return std::string("android.permission.") + (i < std::size(kNames) ? kNames[i] : std::to_string(i).c_str());
}

bool NativeActivity::IsPermitted(AndroidPermission p) {
  try {
    return Plugin().CallStaticBool("hasPermission", GetPermissionString(p));
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Permission plug-in: ") + e.what());
    // False therefore also stands for a failed call, not just for a permission that is not
    // granted.
    return false;
  }
}

bool NativeActivity::IsPermissionDeniedForever(AndroidPermission p) {
  try {
    return Plugin().CallStaticBool("isPermissionDeniedForever", GetPermissionString(p));
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Permission plug-in: ") + e.what());
    return false;
  }
}

void NativeActivity::RequestPremission(AndroidPermission p) {
  try {
    Plugin().CallStatic("requestPermission", GetPermissionString(p));
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Permission plug-in: ") + e.what());
  }
}

void NativeActivity::Awake() {
  if (!Instance.Claim(this)) {
    // The whole object goes, not just this component, so a scene loaded again does not leave a
    // second receiver.
    Objects::Destroy(gameObject());
    return;
  }
  // Replies are addressed to the object by this name, so it is set here whatever the scene called
  // it.
  gameObject()->SetName("NativeActivity");
  Objects::DontDestroyOnLoad(gameObject());
}

bool NativeActivity::OnMessage(const std::string& message, const std::string& argument) {
  if (message == "_OnPermissionGranted")
    _OnPermissionGranted(argument);
  else if (message == "_OnPermissionDeniedOnce")
    _OnPermissionDeniedOnce(argument);
  else if (message == "_OnPermissionDeniedForever")
    _OnPermissionDeniedForever(argument);
  else
    return false;
  // True tells the caller that the message was one of the three replies; other names return false
  // and raise no event.
  return true;
}
