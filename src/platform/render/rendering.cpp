/*
 * Converts between screen pixels and world space for cameras, and works out the boxes of
 * renderers. Both directions pass through camera space, with the screen mapped to -1..1 on each
 * axis, so a change to one projection needs the inverse change in the other. Enabled cameras sit
 * in one shared list, which the lookup of the main camera walks in order.
 */
#include "platform/render/rendering.h"

#include <algorithm>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/input.h"

Camera* Camera::main() {
  for (Camera* c : enabled_)
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

void Camera::OnEnable() { enabled_.push_back(this); }
void Camera::OnDisable() { std::erase(enabled_, this); }

float Camera::aspect() const {
  return Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 1.0f;
}

// On an 800 pixel wide screen, x = 600 gives nx = 0.5. In perspective s.z is the depth along the
// camera's forward axis, not the length of the ray, and z = 0 gives the camera's own position.
Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
  const float nx = 2.0f * s.x / static_cast<float>(Screen::width()) - 1.0f;
  const float ny = 2.0f * s.y / static_cast<float>(Screen::height()) - 1.0f;
  Vector3 local;
  if (orthographic) {
    local = {nx * orthographicSize * aspect(), ny * orthographicSize, s.z};
  } else {
    const float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    local = Vector3(nx * t * aspect(), ny * t, 1.0f) * s.z;
  }
  const Transform& tr = gameObject()->transform();
  return tr.position() + tr.rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& w) const {
  const Transform& tr = gameObject()->transform();
  const Vector3 local = glm::inverse(tr.rotation()) * (w - tr.position());
  float nx, ny;
  if (orthographic) {
    nx = local.x / (orthographicSize * aspect());
    ny = local.y / orthographicSize;
  } else {
    const float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Keeps the division finite for a point in the camera's plane. The returned z stays the
    // unclamped depth, so a negative one tells the caller that the point lies behind the camera.
    const float z = std::fabs(local.z) < 1e-6f ? 1e-6f : local.z;
    nx = local.x / (z * t * aspect());
    ny = local.y / (z * t);
  }
  return {(nx + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
          (ny + 1.0f) * 0.5f * static_cast<float>(Screen::height()), local.z};
}

Ray Camera::ScreenPointToRay(const Vector2& s) const {
  const Vector3 nearP = ScreenToWorldPoint({s.x, s.y, nearClipPlane});
  if (orthographic) return {nearP, gameObject()->transform().forward()};
  // In perspective, two points under the same pixel at different depths give the direction; the
  // 1.0 between them is arbitrary, since the result is normalized.
  const Vector3 farP = ScreenToWorldPoint({s.x, s.y, nearClipPlane + 1.0f});
  return {nearP, Vec3::Normalized(farP - nearP)};
}

Bounds Renderer::bounds() const {
  const Transform& t = gameObject()->transform();
  // A mirroring (negative) scale must not give a negative size. The rotation is not applied to the
  // box.
  return {t.position(), glm::abs(localSize * t.lossyScale())};
}

Bounds SpriteRenderer::spriteBounds() const {
  const Transform& t = gameObject()->transform();
  const Vector3 size(sprite.size.x / 100.0f, sprite.size.y / 100.0f, 0.0f);
  return {t.position(), glm::abs(size * t.lossyScale())};
}

void LineRenderer::SetPosition(int i, const Vector3& p) {
  if (i >= 0 && i < 2) points[i] = p;
}
Vector3 LineRenderer::GetPosition(int i) const { return (i >= 0 && i < 2) ? points[i] : Vector3(0.0f); }
