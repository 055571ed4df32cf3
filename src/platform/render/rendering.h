// Rendering data of scene objects: cameras, materials, mesh/sprite/line renderers. The headless
// backend keeps the data a window would draw.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/ui/interface_layer.h"

struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
 public:
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor = Color::Black();
  // When set, what no solid covers fades from backgroundColor at the bottom of the picture to this
  // colour at its top (a sky).
  std::optional<Color> backgroundTopColor;
  // Moves what the camera shows along its own right and up axes (world units) without moving the
  // camera: for a shake of the view that leaves where a touch lands on the world as it was.
  Vector2 viewShift{0.0f};

  // The enabled camera tagged "MainCamera" (the first one enabled), or nullptr. Cameras register
  // themselves when enabled, so this reads a short list instead of searching the scene.
  static Camera* main();
  // The enabled cameras, in the order they were enabled.
  static const std::vector<Camera*>& Enabled() { return enabled_; }
  void OnEnable() override;
  void OnDisable() override;

  float aspect() const;
  // A screen point (pixels, origin bottom left) at a distance z in front of the camera, in world space.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Ray ScreenPointToRay(const Vector2& screen) const;
  bool WantsUpdates() const override { return false; }

 private:
  static inline std::vector<Camera*> enabled_;
};

// A material by name with the properties the game changes: its colour, the main texture's offset,
// and the blend settings a shader reads by name ("_Mode", "_SrcBlend", keywords, the render queue).
struct Material {
  std::string name;
  Color color = Color::White();
  Vector2 mainTextureOffset{0.0f};
  std::map<std::string, float> floats{};
  std::map<std::string, int> ints{};
  std::set<std::string> keywords{};
  int renderQueue = 2000;  // opaque geometry; 3000 is the transparent queue, drawn after it
  bool operator==(const Material& o) const { return name == o.name && color == o.color; }
  void SetFloat(const std::string& key, float v) { floats[key] = v; }
  void SetInt(const std::string& key, int v) { ints[key] = v; }
  void EnableKeyword(const std::string& k) { keywords.insert(k); }
  void DisableKeyword(const std::string& k) { keywords.erase(k); }
  bool IsKeywordEnabled(const std::string& k) const { return keywords.count(k) > 0; }
};

// The simple solids a mesh renderer draws, each filling its local box: the cylinder stands on its
// axis y, the cone has its base at the bottom and its tip at the top.
enum class MeshShape { Box, Sphere, Capsule, Cylinder, Cone };

// Draws a mesh with a material; bounds are its local box scaled by the transform.
class Renderer : public Behaviour {
 public:
  Material material;
  MeshShape shape = MeshShape::Box;
  Vector3 localSize{1.0f};
  bool isVisible = true;
  int sortingOrder = 0;
  Bounds bounds() const;
  bool WantsUpdates() const override { return false; }
};

class SpriteRenderer : public Renderer {
 public:
  Sprite sprite;
  Color color = Color::White();
  bool flipX = false;
  // World-space box of the sprite (its pixel size at 100 pixels per unit, scaled by the transform).
  Bounds spriteBounds() const;
};

// A straight line between two points, with a colour at each end.
class LineRenderer : public Behaviour {
 public:
  Vector3 points[2] = {Vector3(0.0f), Vector3(0.0f)};
  Color startColor = Color::White();
  Color endColor = Color::White();
  float width = 0.05f;
  int positionCount = 2;
  void SetPosition(int index, const Vector3& p);
  Vector3 GetPosition(int index) const;
  bool WantsUpdates() const override { return false; }
};
