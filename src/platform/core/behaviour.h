// Base of every component: the hooks the engine calls and the component's own routines.
//
// Call order for an object that is made or activated: Awake, then OnEnable (each component in turn);
// Start once before the component's first Update; FixedUpdate every physics step of scaled time;
// Update every frame; routines and tweens after Update; LateUpdate; destruction at the end of the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/check.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene_singleton.h"  // the shape of the components reached through their class

class GameObject;
class Transform;
class Collider;
class Collider2D;
struct Collision;
struct Collision2D;

class Behaviour : public Object {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  // Components live in the component pool (see component_pool.h): side by side in creation order.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Routines owned by this component.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine c);
  void StopAllCoroutines();
  // Calls fn after the given scaled seconds, unless the component stops first.
  void Invoke(std::function<void()> fn, float seconds);

  // Hooks. The engine calls them; game components override what they need.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The base versions of the three frame hooks only tell the engine that the component does not
  // override them, so that it leaves the component out of that walk from then on. An override
  // never calls them.
  virtual void Update() { idleHooks_ |= 1u << 0; }
  virtual void LateUpdate() { idleHooks_ |= 1u << 1; }
  virtual void FixedUpdate() { idleHooks_ |= 1u << 2; }
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool hasFocus) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  // Pointer pressed on, dragged while held over any point, and released after a press on this object's collider.
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  // Physics contacts, delivered after the physics step. Like the frame hooks, the base versions
  // only note that the component does not override them, so that contacts pass it over from then on.
  virtual void OnTriggerEnter(Collider& other) { idleHooks_ |= IDLE_TRIGGER_ENTER; }
  virtual void OnTriggerExit(Collider& other) { idleHooks_ |= IDLE_TRIGGER_EXIT; }
  virtual void OnCollisionEnter(const Collision& collision) { idleHooks_ |= IDLE_COLLISION_ENTER; }
  virtual void OnTriggerEnter2D(Collider2D& other) {}
  virtual void OnTriggerExit2D(Collider2D& other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionStay2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}
  // A named message sent to the object; returns whether this component handles the name.
  virtual bool OnMessage(const std::string& message) { return false; }
  // A named message with a text argument (a platform plug-in's reply); by default the argument is
  // ignored and the message handled as above.
  virtual bool OnMessage(const std::string& message, const std::string& argument) { return OnMessage(message); }
  // A named message with a completion action for the receivers to call (a page asked to get ready to
  // go); by default the action is not called and the message handled as above.
  virtual bool OnMessage(const std::string& message, const std::function<void(bool)>& isFinished) {
    return OnMessage(message);
  }

  // Bits a facility gives its own component types, so that a walk over many objects can pick them
  // out without a dynamic cast per component (the interface's raycast, for one).
  uint8_t facilityTags() const { return facilityTags_; }

  // False for plain data components (images, labels, renderers): they stay out of the frame walks
  // from the start, without the one call that finds a hook idle.
  virtual bool WantsUpdates() const { return true; }

  // The contact hooks found not overridden (see above).
  enum IdleHook : unsigned {
    IDLE_TRIGGER_ENTER = 1u << 3,
    IDLE_TRIGGER_EXIT = 1u << 4,
    IDLE_COLLISION_ENTER = 1u << 5
  };
  bool IsIdle(IdleHook hook) const { return (idleHooks_ & hook) != 0; }

 protected:
  void SetFacilityTags(uint8_t tags) { facilityTags_ = tags; }

 private:
  friend class GameObject;
  friend class Engine;
  // The owner, for the calls that reach into it: a component whose object was destroyed has none,
  // and reaching through it is a fault of the caller (a raw pointer kept past the destruction).
  GameObject* owner() const {
    MG_CHECK(Object::IsAlive(Id()), "a component used after its object was destroyed");
    return gameObject_;
  }
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool ownsRoutines_ = false;
  int hookSlot_[3] = {-1, -1, -1};  // place in the engine's Update, LateUpdate and FixedUpdate walks
  unsigned idleHooks_ = 0;  // bit per walk (1 << walk) and per contact hook that this component does not override
  uint8_t facilityTags_ = 0;
};

using Component = Behaviour;
