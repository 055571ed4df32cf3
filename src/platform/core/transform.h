// Position, rotation and scale of a scene object, local to its parent, and the parent/child tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

class GameObject;
class Transform;

// When something was worked out from a transform and its parents. Every change of a transform's
// local values or parent stamps it with a number larger than any before, so what was worked out
// holds while no transform in the chain carries a newer stamp.
class TransformStamp {
 public:
  void Take();  // now
  void Clear() { at_ = 0; }
  // Neither the transform nor any of its parents changed since the Take (false before any Take).
  bool Holds(const Transform& t) const;
  // The same for the transform and its parents below `above`, which is left out.
  bool HoldsBelow(const Transform& t, const Transform* above) const;
  // No local scale and no parent in the chain changed since (moves and turns do not count): what the
  // scale in the world and the place in the tree depend on.
  bool HoldsForScale(const Transform& t) const;
  // No local rotation and no parent in the chain changed since (moves and scalings do not count):
  // what the rotation in the world depends on.
  bool HoldsForTurn(const Transform& t) const;
  // Neither the transform's local position or parent nor anything of its parents changed since (its
  // own rotation and scale do not count): what its position in the world depends on.
  bool HoldsForPosition(const Transform& t) const;
  // Calls f(Transform&) for each transform changed since the Take that still exists (one changed
  // several times may come several times), so that a caller visits only what changed. False, and no
  // call, when more changes were made since than the engine remembers (then look at everything).
  // f must not change a transform.
  template <class F>
  bool ForEachChangeSince(F&& f) const;
  // The same for each transform whose world values may have changed since: the changed ones and
  // everything under them. False when that takes more than `budget` calls (some may have been made).
  template <class F>
  bool ForEachAffectedSince(size_t budget, F&& f) const;

 private:
  uint64_t at_ = 0;  // 0: never taken
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) { Touch(PARENT); }
  ~Transform() { ForgetChanges(); }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  // Local values, relative to the parent.
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch(POSITION);
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    Touch(ROTATION);
  }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch(SCALE);
  }
  Vector3 localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quat::Euler(e)); }

  // World values.
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return Quat::EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vec3::forward; }
  Vector3 right() const { return rotation() * Vec3::right; }
  Vector3 up() const { return rotation() * Vec3::up; }

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vector3& eulerDegrees) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDegrees)); }
  void LookAt(const Vector3& worldTarget, const Vector3& up = Vec3::up);
  void LookAt(const Transform& target, const Vector3& up = Vec3::up) { LookAt(target.position(), up); }

  // Counts the changes that can alter what the pointer hits on the screen's interface: a move of a
  // transform that carries interface components, any change of parent or of sibling order, an
  // activation, a component added or switched, and the interface's own fields (which report here).
  static uint64_t InterfaceChanges() { return s_interfaceChanges; }
  static void NoteInterfaceChange() { ++s_interfaceChanges; }

  // Tree. With worldPositionStays the world position, rotation and scale are kept.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* root();
  bool IsChildOf(const Transform* other) const;
  // A child by name, or a path of names separated by '/'.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();

 private:
  friend class GameObject;
  friend class Engine;
  friend class TransformStamp;
  void DetachFromParent();
  // What a change touched: the local position, rotation or scale, or the parent (all of them).
  enum Change : unsigned { POSITION = 1, ROTATION = 2, SCALE = 4, PARENT = POSITION | ROTATION | SCALE };
  void Touch(unsigned change) {
    stamp_ = ++s_latestStamp;
    s_changes[stamp_ % kRememberedChanges] = this;
    if (change & POSITION) moveStamp_ = stamp_;
    if (change & ROTATION) turnStamp_ = stamp_;
    if (change & SCALE) scaleStamp_ = stamp_;
    if (change & (ROTATION | SCALE)) inverseStale_ = true;
    if ((change & SCALE) || carriesInterface_) ++s_interfaceChanges;
  }
  // What undoes the local rotation and scale (a scale of 0 undoes to 0), worked out again after
  // either changed.
  void RefreshInverse() const;
  // The inverse of the rotation in the world.
  Quaternion InverseRotation() const;
  void ForgetChanges();

  // The latest changes, each at its stamp modulo the size: every stamp is one change, so the entries
  // from a stamp on are all there while fewer than this many changes followed it.
  static constexpr uint64_t kRememberedChanges = 256;
  inline static Transform* s_changes[kRememberedChanges] = {};
  inline static uint64_t s_latestStamp = 0;
  inline static uint64_t s_interfaceChanges = 0;
  // What a look at the world values reads comes first and together: the chain and its stamps, the
  // position and rotation as last worked out, the local values.
  GameObject* owner_;
  Transform* parent_ = nullptr;
  uint64_t stamp_ = 0;
  uint64_t moveStamp_ = 0;
  uint64_t turnStamp_ = 0;
  uint64_t scaleStamp_ = 0;
  // The world values as last worked out, and when.
  mutable TransformStamp positionAt_, rotationAt_;
  mutable Vector3 position_{0.0f};
  mutable Quaternion rotation_{1, 0, 0, 0};
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1.0f};
  mutable TransformStamp scaleAt_;
  mutable Vector3 lossyScale_{1.0f};
  bool carriesInterface_ = false;  // an interface component was added to its object
  mutable bool inverseStale_ = true;
  mutable Quaternion inverseRotation_{1, 0, 0, 0};
  mutable Vector3 inverseScale_{1.0f};
  std::vector<Transform*> children_;
};

inline void TransformStamp::Take() { at_ = Transform::s_latestStamp; }

inline bool TransformStamp::HoldsBelow(const Transform& t, const Transform* above) const {
  if (at_ == 0) return false;
  for (const Transform* p = &t; p && p != above; p = p->parent_)
    if (p->stamp_ > at_) return false;
  return true;
}

inline bool TransformStamp::Holds(const Transform& t) const { return HoldsBelow(t, nullptr); }

inline bool TransformStamp::HoldsForScale(const Transform& t) const {
  if (at_ == 0) return false;
  for (const Transform* p = &t; p; p = p->parent_)
    if (p->scaleStamp_ > at_) return false;
  return true;
}

inline bool TransformStamp::HoldsForPosition(const Transform& t) const {
  if (at_ == 0 || t.moveStamp_ > at_) return false;
  for (const Transform* p = t.parent_; p; p = p->parent_)
    if (p->stamp_ > at_) return false;
  return true;
}

inline bool TransformStamp::HoldsForTurn(const Transform& t) const {
  if (at_ == 0) return false;
  for (const Transform* p = &t; p; p = p->parent_)
    if (p->turnStamp_ > at_) return false;
  return true;
}

template <class F>
bool TransformStamp::ForEachChangeSince(F&& f) const {
  const uint64_t latest = Transform::s_latestStamp;
  if (at_ == 0 || latest - at_ >= Transform::kRememberedChanges) return false;
  for (uint64_t s = at_ + 1; s <= latest; ++s)
    if (Transform* t = Transform::s_changes[s % Transform::kRememberedChanges]) f(*t);
  return true;
}

template <class F>
bool TransformStamp::ForEachAffectedSince(size_t budget, F&& f) const {
  size_t calls = 0;
  auto visit = [&](auto& self, Transform& t) -> bool {
    if (++calls > budget) return false;
    f(t);
    for (Transform* c : t.children_)
      if (!self(self, *c)) return false;
    return true;
  };
  bool within = true;
  const bool known = ForEachChangeSince([&](Transform& t) {
    if (within) within = visit(visit, t);
  });
  return known && within;
}
