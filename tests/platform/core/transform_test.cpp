// World values of a chain of transforms are kept between changes: after any change of any link they
// must be, bit for bit, what the local values give when worked out afresh.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The links from the root down to t.
std::vector<const Transform*> Chain(const Transform& t) {
  std::vector<const Transform*> chain;
  for (const Transform* a = &t; a; a = a->parent()) chain.insert(chain.begin(), a);
  return chain;
}

// The world values from the local values alone, in the engine's order of operations.
Vector3 FreshPosition(const Transform& t) {
  Vector3 p = t.localPosition();
  for (const Transform* a = t.parent(); a; a = a->parent())
    p = a->localPosition() + a->localRotation() * (a->localScale() * p);
  return p;
}
Quaternion FreshRotation(const Transform& t) {
  const std::vector<const Transform*> chain = Chain(t);
  Quaternion q = chain.front()->localRotation();
  for (size_t i = 1; i < chain.size(); ++i) q = q * chain[i]->localRotation();
  return q;
}
Vector3 FreshScale(const Transform& t) {
  const std::vector<const Transform*> chain = Chain(t);
  Vector3 s = chain.front()->localScale();
  for (size_t i = 1; i < chain.size(); ++i) s = s * chain[i]->localScale();
  return s;
}
Vector3 FreshInverse(const Transform& t, const Vector3& world) {
  const Vector3 inParent = t.parent() ? FreshInverse(*t.parent(), world) : world;
  const Vector3 d = glm::inverse(t.localRotation()) * (inParent - t.localPosition());
  auto safe = [](float s) { return std::fabs(s) < 1e-8f ? 0.0f : 1.0f / s; };
  const Vector3 s = t.localScale();
  return {d.x * safe(s.x), d.y * safe(s.y), d.z * safe(s.z)};
}

using TransformTest = EngineTest;

TEST_F(TransformTest, WorldValuesKeptBetweenChangesAreThoseWorkedOutAfresh) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", &root->transform());
  GameObject* leaf = GameObject::Create("leaf", &mid->transform());
  GameObject* side = GameObject::Create("side", &root->transform());
  std::vector<Transform*> links{&root->transform(), &mid->transform(), &leaf->transform(), &side->transform()};

  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(-3.0f, 3.0f), angle(-180.0f, 180.0f), size(0.25f, 2.0f);
  auto point = [&] { return Vector3(coord(rng), coord(rng), coord(rng)); };
  auto turn = [&] { return Quat::Euler({angle(rng), angle(rng), angle(rng)}); };
  for (int step = 0; step < 3000; ++step) {
    Transform& t = *links[rng() % links.size()];
    std::string what;
    switch (rng() % 8) {
      case 0: what = "moves locally", t.SetLocalPosition(point()); break;
      case 1: what = "turns locally", t.SetLocalRotation(turn()); break;
      // Sometimes one axis at 0, which the inverse of the scale treats apart.
      case 2:
        what = "scales", t.SetLocalScale(rng() % 8 ? Vector3(size(rng), size(rng), size(rng)) : Vector3(0, 1, 1));
        break;
      case 3: {
        what = "moves in the world";
        const Vector3 p = point();
        t.SetPosition(p);
        if (t.parent()) {
          ASSERT_TRUE(SameBits(t.localPosition(), FreshInverse(*t.parent(), p)))
              << step << " " << t.gameObject()->name();
        }
        break;
      }
      case 4: {
        what = "turns in the world";
        const Quaternion q = turn();
        t.SetRotation(q);
        if (t.parent()) {
          ASSERT_TRUE(SameBits(t.localRotation(), glm::inverse(FreshRotation(*t.parent())) * q))
              << step << " " << t.gameObject()->name();
        }
        break;
      }
      case 5: what = "is read only"; break;
      // The leaf changes parents, keeping or not its place in the world.
      case 6:
        what = "leaf hangs under the side", leaf->transform().SetParent(&side->transform(), rng() % 2 == 0);
        break;
      default: what = "leaf hangs under mid", leaf->transform().SetParent(&mid->transform(), rng() % 2 == 0); break;
    }
    // Read back in a shuffled order, so that a parent's kept values are read before or after its child's.
    for (size_t k = 0; k < links.size(); ++k) {
      const Transform& r = *links[(k + static_cast<size_t>(step)) % links.size()];
      SCOPED_TRACE("step " + std::to_string(step) + ": " + t.gameObject()->name() + " " + what + "; reading " +
                   r.gameObject()->name());
      ASSERT_TRUE(SameBits(r.position(), FreshPosition(r)));
      ASSERT_TRUE(SameBits(r.rotation(), FreshRotation(r)));
      ASSERT_TRUE(SameBits(r.lossyScale(), FreshScale(r)));
      const Vector3 probe(1.5f, -0.5f, 2.0f);
      ASSERT_TRUE(SameBits(r.InverseTransformPoint(probe), FreshInverse(r, probe)));
    }
  }
}

}  // namespace
