// The solids' triangles: every one turns its counter-clockwise side outwards, as the renderer's
// leaving out of faces turned away from the camera needs, and the normals point out with it.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/render/solid_mesh.h"

namespace {
TEST(SolidMeshTest, EveryTriangleWindsCounterClockwiseSeenFromOutside) {
  const struct {
    MeshShape shape;
    const char* name;
  } shapes[] = {{MeshShape::Box, "box"},
                {MeshShape::Sphere, "sphere"},
                {MeshShape::Capsule, "capsule"},
                {MeshShape::Cylinder, "cylinder"},
                {MeshShape::Cone, "cone"}};
  for (const auto& s : shapes) {
    const SolidMesh m = MakeSolidMesh(s.shape);
    ASSERT_EQ(m.indices.size() % 3, 0u) << s.name;
    auto at = [&](uint32_t i) { return glm::vec3(m.vertices[i * 6], m.vertices[i * 6 + 1], m.vertices[i * 6 + 2]); };
    auto normal = [&](uint32_t i) {
      return glm::vec3(m.vertices[i * 6 + 3], m.vertices[i * 6 + 4], m.vertices[i * 6 + 5]);
    };
    int faces = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
      const glm::vec3 turn = glm::cross(at(b) - at(a), at(c) - at(a));
      if (glm::length(turn) < 1e-6f) continue;  // a pole's sliver
      ++faces;
      // Every solid is convex around its centre, the origin: the outside lies away from it.
      const glm::vec3 centre = (at(a) + at(b) + at(c)) / 3.0f;
      EXPECT_GT(glm::dot(turn, centre), 0.0f) << s.name << " triangle " << t / 3;
      EXPECT_GT(glm::dot(turn, normal(a) + normal(b) + normal(c)), 0.0f) << s.name << " triangle " << t / 3;
    }
    EXPECT_GT(faces, 8) << s.name;
  }
}
}  // namespace
