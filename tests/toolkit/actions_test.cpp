// The timed actions: linear progress that ends on the exact target and stops the frame after, the
// fades that keep the colour, actions that cannot progress, and a target that goes away.
#include <cmath>
#include <vector>

#include "platform/core/time.h"
#include "support/engine_fixture.h"
#include "toolkit/actions.h"

namespace {
class Host : public Behaviour {};

class ActionsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    host = GameObject::Create("Host")->AddComponent<Host>();
    target = GameObject::Create("Target");
    Frames(1);  // actions start inside a frame, which has a frame time
  }
  void TearDown() override {
    Time::SetTimeScale(1.0f);
    EngineTest::TearDown();
  }
  Host* host = nullptr;
  GameObject* target = nullptr;
  bool Running(Coroutine c) { return engine->routines().IsRunning(c); }
};

TEST_F(ActionsTest, AMoveStepsOncePerFrameEndsOnTheTargetAndStopsTheFrameAfter) {
  const Vector3 to(120, -60, 3);
  const Coroutine c = host->StartCoroutine(Actions::Move(target, to, 0.2f));
  std::vector<float> xs{target->transform().localPosition().x};  // the first step runs at the start
  for (int frame = 0; frame < 20 && Running(c); ++frame) {
    Frames(1);
    xs.push_back(target->transform().localPosition().x);
  }
  EXPECT_FALSE(Running(c));
  // 0.2 s at 60 frames per second: about 12 steps (a 13th when the summed frame times fall just short
  // of 0.2), the last one on the target; one more frame to end.
  EXPECT_GE(xs.size(), 13u);
  EXPECT_LE(xs.size(), 14u);
  for (size_t i = 1; i < xs.size() - 1; ++i) EXPECT_LT(xs[i - 1], xs[i]);
  EXPECT_EQ(target->transform().localPosition(), to);
}

TEST_F(ActionsTest, FadesChangeOnlyTheAlpha) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  auto* image = GameObject::Create("Image", &canvas->transform())->AddComponent<Image>();
  image->color = Color(1, 1, 1, 1);
  auto* label = GameObject::Create("Label", &canvas->transform())->AddComponent<Text>();
  label->color = Color(0.2f, 0.4f, 0.6f, 0.5f);
  auto* sprite = target->AddComponent<SpriteRenderer>();
  sprite->color = Color(0.3f, 0.3f, 0.3f, 1);
  host->StartCoroutine(Actions::FadeTo(image, 0, 0.2f));
  host->StartCoroutine(Actions::FadeTo(label, 1, 0.2f));
  host->StartCoroutine(Actions::FadeTo(target, 0.25f, 0.2f));
  RunFor(0.3);
  EXPECT_EQ(image->color, Color(1, 1, 1, 0));
  EXPECT_EQ(label->color, Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(sprite->color, Color(0.3f, 0.3f, 0.3f, 0.25f));
}

TEST_F(ActionsTest, AnActionThatCannotProgressWritesItsTargetOnceAndEnds) {
  struct Case {
    const char* name;
    float duration;
    float timeScale;
  } cases[] = {{"no duration", 0, 1}, {"negative duration", -1, 1}, {"stopped clock", 0.5f, 0}, {"both", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target->transform().SetLocalScale(Vec3::one);
    Time::SetTimeScale(c.timeScale);
    Frames(1);  // a frame of the new time scale
    const Coroutine zoom = host->StartCoroutine(Actions::ZoomTo(target, {2, 3, 4}, c.duration));
    EXPECT_FALSE(Running(zoom));
    EXPECT_EQ(target->transform().localScale(), Vector3(2, 3, 4));
    Frames(2);
    EXPECT_FALSE(std::isnan(target->transform().localScale().x));
    Time::SetTimeScale(1.0f);
  }
}

TEST_F(ActionsTest, ARoutineWhoseObjectIsGoneEndsWithoutWriting) {
  GameObject* other = GameObject::Create("Other");
  const Coroutine c = host->StartCoroutine(Actions::Move(other, {100, 0, 0}, 1.0f));
  Frames(5);
  Objects::Destroy(other);
  Frames(2);
  EXPECT_FALSE(Running(c));
}

TEST_F(ActionsTest, TurningForEverAndColourStepsFromTheCurrentColour) {
  const Coroutine spin = host->StartCoroutine(Actions::RotateAlways(target, Vec3::up, 90));
  auto* sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
  sprite->color = Color::Black();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  auto* image = GameObject::Create("Image", &canvas->transform())->AddComponent<Image>();
  image->color = Color::Black();
  // Two and a half frames' time: the image steps by 0.4, 0.8 and (limited) 1 of the way left, ending on
  // white; the sprite steps by 0, 0.4 and 0.8 and ends as t passes 1: 0.4 + 0.6 x 0.8 = 0.88.
  const float time = 2.5f * static_cast<float>(kFrame);
  host->StartCoroutine(Actions::ChangeColor(sprite->gameObject(), Color::White(), time));
  host->StartCoroutine(Actions::ChangeColor(image, Color::White(), time));
  RunFor(10);
  EXPECT_TRUE(Running(spin));
  EXPECT_NEAR(sprite->color.r, 0.88f, 1e-4f);
  EXPECT_EQ(image->color, Color::White());
}

TEST_F(ActionsTest, AShakeMovesAroundTheOriginAndSettlesBack) {
  target->transform().SetLocalPosition({5, 6, 7});
  const Coroutine c = host->StartCoroutine(Actions::DoShake(target, 1.0f, 10, 3));
  RunFor(0.2);
  const Vector3 during = target->transform().localPosition();
  EXPECT_LE(std::fabs(during.x), 10.0f);
  EXPECT_EQ(during.z, 7.0f);
  RunFor(1.2);
  EXPECT_FALSE(Running(c));
  EXPECT_EQ(target->transform().localPosition(), Vector3(5, 6, 7));
}

}  // namespace
