/*
 * Answers permission requests on behalf of a simulated player and passes calls by class and method
 * name to the one plug-in it knows. A request is decided and recorded at once, but its message
 * waits in a queue that FrameStart empties in a later frame.
 */
#include "platform/android/android_bridge.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/storage/settings.h"

void InstallAndroidBridgeStandIn(Engine& engine) { engine.AddService(std::make_unique<PermissionPlugin>()); }

PermissionPlugin& PermissionPlugin::Get() { return Engine::Get().Service<PermissionPlugin>(); }

// A reply set by SetReply wins over the setting, which is read afresh at each request. Any text
// other than the two refusals, such as "Deny" with a capital, grants.
PermissionReply PermissionPlugin::reply() const {
  if (reply_) return *reply_;
  const std::string s = AppSettings::Get("PERMISSION_REPLY", "grant");
  if (s == "deny") return PermissionReply::Deny;
  if (s == "deny-forever") return PermissionReply::DenyForever;
  return PermissionReply::Grant;
}

// The queries see a grant at once, before its message arrives. A single denial stores nothing, so
// the next request asks again.
void PermissionPlugin::Request(const std::string& permission) {
  std::string message;
  if (HasPermission(permission)) {
    message = "_OnPermissionGranted";
  } else if (IsDeniedForever(permission)) {
    message = "_OnPermissionDeniedForever";  // the system no longer asks the player
  } else {
    switch (reply()) {
      case PermissionReply::Grant:
        granted_.insert(permission);
        message = "_OnPermissionGranted";
        break;
      case PermissionReply::Deny: message = "_OnPermissionDeniedOnce"; break;
      case PermissionReply::DenyForever:
        deniedForever_.insert(permission);
        message = "_OnPermissionDeniedForever";
        break;
    }
  }
  pending_.push_back({Time::frameCount(), message, permission});
}

void PermissionPlugin::FrameStart() {
  std::vector<Pending> due;
  std::erase_if(pending_, [&](const Pending& p) {
    // A request made in frame 10 stays queued while the count is 10 and goes out in frame 11.
    if (p.frame >= Time::frameCount()) return false;
    due.push_back(p);
    return true;
  });
  // Sent from a separate list because a receiver may call Request again, which would grow pending_
  // during the loop. A reply nobody takes is dropped with a warning, not retried.
  for (const Pending& p : due) {
    GameObject* target = GameObject::Find("NativeActivity");
    if (!target || !target->SendMessage(p.message, p.permission))
      Debug::LogWarning("Permission reply " + p.message + " found no NativeActivity to take it");
  }
}

bool AndroidJavaClass::CallStaticBool(const std::string& method, const std::string& argument) const {
  if (className_ != PermissionPlugin::CLASS_NAME)
    throw AndroidJavaException("java.lang.ClassNotFoundException: " + className_);
  const PermissionPlugin& p = PermissionPlugin::Get();
  if (method == "hasPermission") return p.HasPermission(argument);
  if (method == "isPermissionDeniedForever") return p.IsDeniedForever(argument);
  throw AndroidJavaException("java.lang.NoSuchMethodError: " + method);
}

void AndroidJavaClass::CallStatic(const std::string& method, const std::string& argument) const {
  if (className_ != PermissionPlugin::CLASS_NAME)
    throw AndroidJavaException("java.lang.ClassNotFoundException: " + className_);
  if (method != "requestPermission") throw AndroidJavaException("java.lang.NoSuchMethodError: " + method);
  PermissionPlugin::Get().Request(argument);
}
