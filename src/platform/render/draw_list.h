// One frame's drawing as plain data: what the 3D pass draws (instances of lit solids, one list per
// solid) and what the flat passes draw (textured quads in screen pixels, in drawing order, all from
// the one atlas: the background behind the solids, the rest over them). Built without GL by the draw-list builder;
// drawn by the GL renderer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/rendering.h"

struct MeshInstance {
  glm::mat4 model{1.0f};
  Color color;
};

// A corner of a flat quad: logical screen pixels (origin bottom left), atlas coordinates and layer,
// premultiplied colour.
struct Vertex2D {
  float x, y;
  float u, v, layer;
  uint8_t r, g, b, a;
};

struct DrawList {
  static constexpr size_t SHAPES = 5;  // MeshShape values

  Color clearColor = Color::Black();
  bool has3D = false;
  glm::mat4 viewProjection{1.0f};
  Vector3 lightDirection{0.0f, -1.0f, 0.0f};  // towards which the light shines, world space
  std::array<std::vector<MeshInstance>, SHAPES> opaque, transparent;
  std::vector<Vertex2D> quads;  // four corners each: bottom left, top left, top right, bottom right
  // The first quads of the list are the background: drawn behind the solids, where none covers the
  // picture. The rest are drawn over the solids.
  size_t backgroundQuads = 0;

  void Clear();
  // The draw calls the GL renderer makes for this list: one per solid and pass in use, one for the
  // background quads and one for the others.
  int DrawCalls() const;
};
