// Static calls into a Java class of the Android build, simulated: the run-time permission plug-in
// "tarvosi.nativeactivity.Permission" with hasPermission, isPermissionDeniedForever and
// requestPermission. A request is answered a frame later by a named message to the scene object
// "NativeActivity": "_OnPermissionGranted", "_OnPermissionDeniedOnce" or "_OnPermissionDeniedForever",
// with the permission string as the argument.
//
// How the simulated player answers requests: the setting PERMISSION_REPLY = grant | deny |
// deny-forever (default grant), or SetReply() (the script command `permission`).
#pragma once

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"

// A call the Java side does not know (class or method); real bridges raise the same.
class AndroidJavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(std::string className) : className_(std::move(className)) {}
  bool CallStaticBool(const std::string& method, const std::string& argument) const;
  void CallStatic(const std::string& method, const std::string& argument) const;

 private:
  std::string className_;
};

enum class PermissionReply { Grant, Deny, DenyForever };

// The simulated plug-in's state: what the player granted or refused for good, and how the next
// request is answered.
class PermissionPlugin : public EngineService {
 public:
  static PermissionPlugin& Get();
  static constexpr const char* CLASS_NAME = "tarvosi.nativeactivity.Permission";

  bool HasPermission(const std::string& permission) const { return granted_.count(permission) > 0; }
  bool IsDeniedForever(const std::string& permission) const { return deniedForever_.count(permission) > 0; }
  void Request(const std::string& permission);
  void SetReply(PermissionReply reply) { reply_ = reply; }
  PermissionReply reply() const;

  void FrameStart() override;

 private:
  std::set<std::string> granted_, deniedForever_;
  std::optional<PermissionReply> reply_;
  struct Pending {
    int64_t frame;
    std::string message, permission;
  };
  std::vector<Pending> pending_;
};

void InstallAndroidBridgeStandIn(Engine& engine);
