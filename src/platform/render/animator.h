// The animation controller of a scene object as the game drives it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"

// Animation state machine parameters: flags, triggers and speed. Animation events are plain calls
// the state machine makes; the game code calls them directly.
class Animator : public Behaviour {
 public:
  float speed = 1.0f;
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name) { triggers_.push_back(name); }
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int v) { ints_[name] = v; }
  const std::vector<std::string>& triggers() const { return triggers_; }
  bool WantsUpdates() const override { return false; }

 private:
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::vector<std::string> triggers_;
};
