/*
 * Keeps the transform tree and converts between local and world values. Only local values are
 * authoritative: world setters convert through the parent chain and store the local result, while
 * world getters cache what they derive. Each change stamps the transform through Touch, and a
 * cached value is reused while the relevant stamps up the chain are no newer. Code that writes a
 * local field or parent_ directly must therefore call Touch afterwards.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"

// World values are worked out up the tree once and kept until this transform or an ancestor changes.
Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  if (!positionAt_.HoldsForPosition(*this)) {
    position_ = parent_->TransformPoint(localPosition_);
    positionAt_.Take();
  }
  return position_;
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch(POSITION);
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (!rotationAt_.HoldsForTurn(*this)) {
    rotation_ = parent_->rotation() * localRotation_;
    rotationAt_.Take();
  }
  return rotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent times local, so the parent's inverse has to be applied on the left.
  localRotation_ = parent_ ? parent_->InverseRotation() * q : q;
  Touch(ROTATION);
}

void Transform::RefreshInverse() const {
  if (!inverseStale_) return;
  inverseRotation_ = glm::inverse(localRotation_);
  auto safe = [](float s) { return std::fabs(s) < 1e-8f ? 0.0f : 1.0f / s; };
  inverseScale_ = {safe(localScale_.x), safe(localScale_.y), safe(localScale_.z)};
  inverseStale_ = false;
}

Quaternion Transform::InverseRotation() const {
  if (parent_) return glm::inverse(rotation());
  RefreshInverse();
  return inverseRotation_;
}

Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  if (!scaleAt_.HoldsForScale(*this)) {
    // Scales multiply axis by axis and ignore rotation, so under a turned, unevenly scaled parent
    // the result is only approximate.
    lossyScale_ = parent_->lossyScale() * localScale_;
    scaleAt_.Take();
  }
  return lossyScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  // Scale, then turn, then move; InverseTransformPoint undoes these in reverse. With position 10,
  // scale 2 and no turn, local 3 maps to 16, and (16 - 10) * 0.5 gives 3 again.
  const Vector3 p = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  RefreshInverse();
  const Vector3 d = inverseRotation_ * (inParent - localPosition_);
  return {d.x * inverseScale_.x, d.y * inverseScale_.y, d.z * inverseScale_.z};
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
  const Vector3 dir = worldTarget - position();
  // A target at the transform's own position gives no direction, so the rotation is left as it
  // was.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(Quat::LookRotation(dir, up));
}

void Transform::ForgetChanges() {
  // Its entries are at its stamp or before it; those older than the remembered window are gone.
  const uint64_t latest = s_latestStamp;
  if (latest - stamp_ >= kRememberedChanges) return;
  // The ring holds raw pointers, so a dying transform must clear its slots or ForEachChangeSince
  // would reach a destroyed object. With latest 1000 the scan starts at 745, the oldest of the 256
  // remembered stamps.
  for (uint64_t s = latest >= kRememberedChanges ? latest - kRememberedChanges + 1 : 1; s <= stamp_; ++s)
    if (s_changes[s % kRememberedChanges] == this) s_changes[s % kRememberedChanges] = nullptr;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
  Touch(PARENT);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A cycle would make every walk up the parents endless.
  if (newParent && (newParent == this || newParent->IsChildOf(this))) {
    Debug::LogError("SetParent would make " + owner_->name() + " its own ancestor");
    return;
  }
  // The world values must be read before the parent changes, since afterwards they would be worked
  // out through the new chain.
  const Vector3 wp = position();
  const Quaternion wr = rotation();
  const Vector3 ws = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  // DetachFromParent stamps nothing for a former root, so this call is what voids its cached world
  // values.
  Touch(PARENT);
  if (parent_) {
    parent_->children_.push_back(this);
    // A child lives and dies with its parent's scene.
    if (parent_->owner_->scene() != owner_->scene()) Engine::Get().MoveToScene(owner_, parent_->owner_->scene());
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    if (parent_) {
      const Vector3 ps = parent_->lossyScale();
      // World scale 2 under a parent scale of 4 gives local 0.5; where the parent's scale is near
      // 0, the world scale is stored undivided.
      auto div = [](float a, float b) { return std::fabs(b) < 1e-8f ? a : a / b; };
      localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    } else {
      localScale_ = ws;
    }
    // localScale_ was written directly, so the cached scale and inverse still need voiding.
    Touch(PARENT);
  }
  owner_->RefreshActive(parent_ ? parent_->owner_->activeInHierarchy() : true);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  // The walk starts at the transform itself, so it counts as its own child.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    // The first match is final: with two children named "a", the path "a/b" searches only the
    // first for "b".
    for (Transform* c : cur->children_)
      if (c->owner_->name() == part && !c->owner_->IsDestroying()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  // Sibling order affects no world value, so the interface count rises but no stamp is taken.
  NoteInterfaceChange();
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.push_back(this);
}

void Transform::SetAsFirstSibling() {
  if (!parent_) return;
  NoteInterfaceChange();
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.insert(s.begin(), this);
}
