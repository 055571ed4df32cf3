// A circle collider; its radius follows the larger of the transform's x and y scale.
#pragma once

#include "platform/physics2d/collider2d.h"

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  void Geometry(const Vector3& scale, std::vector<ColliderShape>& out) const override;

 private:
  float radius_ = 0.5f;
};
