// The animation controller of a scene object: flags, triggers and speed select which of its timed
// clips plays, and a clip's events call back into the components of the animator's object when the
// clip's time passes them. The engine's frame drives it (Update), in scaled game time.
//
// States are kept in the order they were added, which is their priority: a trigger state, once its
// trigger fires, plays its clip to the end (a final one stays for good, as a death does); otherwise
// the first flag state whose flag is set plays, or the idle clip when none is. A state entered by
// SetBool or SetTrigger starts at the game time of that call, so a clip started inside a physics
// step and a routine started there count the same seconds.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"

// A call a clip makes at a time into it.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  int intParameter = 0;
};

struct AnimationClip {
  std::string name = "Idle";
  float length = 1.0f;  // seconds at speed 1
  bool loop = true;
  std::vector<AnimationEvent> events;
};

// Implemented by components that hear the events of the animator on their own object.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

class Animator : public Behaviour {
 public:
  float speed = 1.0f;
  AnimationClip idleClip;

  // A state that plays clip while the flag parameter is set.
  void AddFlagState(const std::string& parameter, AnimationClip clip);
  // A state that plays clip once when the trigger parameter fires; a final one is never left.
  void AddTriggerState(const std::string& parameter, AnimationClip clip, bool isFinal = false);

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // A trigger stays pending until a trigger state takes it (or it is reset).
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int v) { ints_[name] = v; }
  const std::vector<std::string>& triggers() const { return triggers_; }

  // The clip playing now and the seconds into it.
  const AnimationClip& currentClip() const;
  // The flag or trigger whose state plays now; empty while the idle clip plays.
  const std::string& currentParameter() const {
    return current_ < 0 ? kIdle : states_[static_cast<size_t>(current_)].parameter;
  }
  float stateTime() const { return stateTime_; }
  // The state that plays now, by its place in the order the states were added (-1 for the idle
  // clip): what a reader of currentParameter() may key a cache on, since states are only added.
  int currentState() const { return current_; }

  void Update() override;

 private:
  struct State {
    std::string parameter;
    AnimationClip clip;
    bool isTrigger = false;
    bool isFinal = false;
  };
  static inline const std::string kIdle;
  struct Flag {
    std::string name;
    bool on = false;
  };
  void Evaluate();
  void Enter(int state);
  int FlagIndex(std::string_view name) const;  // -1 when the flag was never set
  void Fire(const AnimationEvent& e);

  // A handful of flags, set and read several times a frame: a short list looked through is quicker
  // than a tree.
  std::vector<Flag> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::vector<std::string> triggers_;
  std::vector<State> states_;
  int current_ = -1;  // -1: idle
  float stateTime_ = 0;
  double lastTime_ = 0;
  size_t nextEvent_ = 0;
  uint64_t entries_ = 0;  // counts state entries, so an event that changes the state ends the walk
};
