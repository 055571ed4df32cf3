/*
 * Builds each solid as a list of position and normal vertices plus triangle indices, in one of
 * three ways: six flat faces, stacked rings, or a side with flat caps. Vertices are shared only
 * where the normal is the same, so edges stay sharp and round sides shade smoothly. The ring and
 * side builders number their vertices from 0 and therefore need an empty mesh.
 */
#include "platform/render/solid_mesh.h"

#include <cmath>

namespace {
void Box(std::vector<float>& v, std::vector<uint32_t>& idx) {
  const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const auto& f : n) {
    const glm::vec3 normal(f[0], f[1], f[2]);
    // Any axis across the normal will do, so x stands in for y on the top and bottom faces. With w
    // = normal x u, u x w points along the normal, and the corners (-,-), (+,-), (+,+), (-,+) run
    // counter-clockwise seen from outside.
    const glm::vec3 u = std::fabs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 w = glm::cross(normal, u);
    const uint32_t base = static_cast<uint32_t>(v.size() / 6);
    for (int k = 0; k < 4; ++k) {
      const float a = (k == 1 || k == 2) ? 0.5f : -0.5f, b = (k >= 2) ? 0.5f : -0.5f;
      const glm::vec3 p = normal * 0.5f + u * a + w * b;
      v.insert(v.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z});
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

// Facets of the round solids: coarse, since they are small on the screen and a software renderer
// pays for every triangle.
constexpr int RINGS = 6, SEGMENTS = 8, LATHE_SEGMENTS = 8;

// A sphere of diameter 1, or a capsule 1 wide and 2 tall when stretch is 0.5 (its middle pulled apart).
void Round(std::vector<float>& v, std::vector<uint32_t>& idx, float stretch) {
  const int rings = RINGS, segments = SEGMENTS;
  // A capsule has one more ring, because its equator appears twice. With 6 rings, r = 3 and r = 4
  // both use ring 3, at y = 0.5 and y = -0.5, and the quads between them form the straight middle.
  for (int r = 0; r <= rings + (stretch > 0 ? 1 : 0); ++r) {
    const int ring = stretch > 0 && r > rings / 2 ? r - 1 : r;
    const float phi = Mathf::PI * static_cast<float>(ring) / rings;
    const float y = std::cos(phi) * 0.5f + (stretch > 0 ? (r <= rings / 2 ? stretch : -stretch) : 0.0f);
    const float rad = std::sin(phi) * 0.5f;
    // The last column repeats the first at a full turn, so the indices need no wrap-around.
    for (int s = 0; s <= segments; ++s) {
      const float th = 2 * Mathf::PI * static_cast<float>(s) / segments;
      const glm::vec3 n(std::cos(th) * std::sin(phi), std::cos(phi), std::sin(th) * std::sin(phi));
      v.insert(v.end(), {std::cos(th) * rad, y, std::sin(th) * rad, n.x, n.y, n.z});
    }
  }
  const int rows = rings + (stretch > 0 ? 1 : 0);
  for (int r = 0; r < rows; ++r)
    for (int s = 0; s < segments; ++s) {
      // Each ring holds segments + 1 vertices, so b lies right below a. In the rows at the poles
      // one triangle of each pair shrinks to practically nothing.
      const uint32_t a = static_cast<uint32_t>(r * (segments + 1) + s), b = a + segments + 1;
      idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
}

// A cylinder (topRadius 0.5) or a cone (topRadius 0) of height 1 on a base of diameter 1, its caps flat.
void Lathe(std::vector<float>& v, std::vector<uint32_t>& idx, float topRadius) {
  const float slope = 0.5f - topRadius;  // the side's outward lean over its height of 1
  for (int s = 0; s <= LATHE_SEGMENTS; ++s) {
    const float th = 2 * Mathf::PI * static_cast<float>(s) / LATHE_SEGMENTS, c = std::cos(th), sn = std::sin(th);
    // For the cone the slope is 0.5, which tilts the normals upwards; for the cylinder it is 0 and
    // they stay level.
    const glm::vec3 n = glm::normalize(glm::vec3(c, slope, sn));
    v.insert(v.end(), {c * 0.5f, -0.5f, sn * 0.5f, n.x, n.y, n.z, c * topRadius, 0.5f, sn * topRadius, n.x, n.y, n.z});
  }
  for (int s = 0; s < LATHE_SEGMENTS; ++s) {
    // Bottom vertices have even numbers and top ones odd, so a + 2 is the next one along the base.
    const uint32_t a = static_cast<uint32_t>(s * 2);
    idx.insert(idx.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
  }
  // A cone gets only its base. The caps have their own rim vertices because their normals point
  // straight up or down, and the two caps list the rim in opposite orders so that both face
  // outwards.
  for (int cap = 0; cap < (topRadius > 0 ? 2 : 1); ++cap) {
    const float y = cap ? 0.5f : -0.5f, r = cap ? topRadius : 0.5f, ny = cap ? 1.0f : -1.0f;
    const uint32_t centre = static_cast<uint32_t>(v.size() / 6);
    v.insert(v.end(), {0, y, 0, 0, ny, 0});
    for (int s = 0; s <= LATHE_SEGMENTS; ++s) {
      const float th = 2 * Mathf::PI * static_cast<float>(s) / LATHE_SEGMENTS;
      v.insert(v.end(), {std::cos(th) * r, y, std::sin(th) * r, 0, ny, 0});
    }
    for (uint32_t s = 0; s < LATHE_SEGMENTS; ++s)
      if (cap)
        idx.insert(idx.end(), {centre, centre + s + 2, centre + s + 1});
      else
        idx.insert(idx.end(), {centre, centre + s + 1, centre + s + 2});
  }
}
}  // namespace

SolidMesh MakeSolidMesh(MeshShape shape) {
  SolidMesh m;
  switch (shape) {
    case MeshShape::Box: Box(m.vertices, m.indices); break;
    case MeshShape::Sphere: Round(m.vertices, m.indices, 0.0f); break;
    case MeshShape::Capsule: Round(m.vertices, m.indices, 0.5f); break;
    case MeshShape::Cylinder: Lathe(m.vertices, m.indices, 0.5f); break;
    case MeshShape::Cone: Lathe(m.vertices, m.indices, 0.0f); break;
  }
  return m;
}
