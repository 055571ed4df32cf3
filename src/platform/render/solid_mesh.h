// The shapes of the lit solids as triangles, built once for the GL renderer: a unit box, a sphere of
// diameter 1, a capsule 1 wide and 2 tall, and a cylinder and a cone of height 1 on a base of
// diameter 1, all centred on the origin. The outer side of every triangle winds counter-clockwise,
// so that the renderer can leave out the faces turned away from the camera.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/rendering.h"

struct SolidMesh {
  std::vector<float> vertices;  // position, then normal: six floats a vertex
  std::vector<uint32_t> indices;
};

SolidMesh MakeSolidMesh(MeshShape shape);
