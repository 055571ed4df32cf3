/*
 * Checks the easing curves on their own, then plays tweens on engine objects and looks at values
 * and callbacks as time goes on. A tween is started on a target and moves with the engine's
 * frames, so each test runs for part of the duration, checks the state half way, and then runs
 * past the end. Callbacks write to local variables, which show whether and in what order they ran.
 * The last test drives a panel's animation in both directions.
 */
#include "platform/core/engine.h"
#include "platform/ui/interface_layer.h"
#include "support/engine_fixture.h"

class TweenTest : public EngineTest {};

TEST(EaseTest, CurvesHitTheirKnownPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f}, {Ease::OutQuad, 0.5f, 0.75f}, {Ease::Unset, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},  {Ease::OutQuad, 1.0f, 1.0f},  {Ease::OutBack, 1.0f, 1.0f},
      {Ease::OutBack, 0.0f, 0.0f},  {Ease::OutExpo, 1.0f, 1.0f},  {Ease::InOutSine, 0.5f, 0.5f},
  };
  // Unset gives the same 0.75 at half way as OutQuad, 1 - 0.5 x 0.5. OutBack is checked at both
  // ends because its overshoot must not shift where it starts or stops.
  for (const auto& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
  // Back-out overshoots 1 before it settles; a bigger overshoot goes further.
  float peak = 0, bigPeak = 0;
  for (int i = 0; i <= 100; ++i) {
    peak = std::max(peak, EvaluateEase(Ease::OutBack, i / 100.0f));
    bigPeak = std::max(bigPeak, EvaluateEase(Ease::OutBack, i / 100.0f, 3.0f));
  }
  EXPECT_NEAR(peak, 1.1f, 0.01f);
  EXPECT_GT(bigPeak, peak);
}

TEST_F(TweenTest, FillTweenUpdatesAndCompletes) {
  auto* img = GameObject::Create("bar")->AddComponent<Image>();
  img->fillAmount = 0;
  int updates = 0;
  bool done = false;
  Tweens::DOFillAmount(*img, 1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { ++updates; }).OnComplete([&] {
    done = true;
  });
  RunFor(0.5);
  EXPECT_NEAR(img->fillAmount, 0.5f, 0.02f);
  EXPECT_FALSE(done);
  // Brings the total to 1.1 s, past the end of the 1 s tween: the value has to rest on 1 and not
  // run beyond it.
  RunFor(0.6);
  EXPECT_FLOAT_EQ(img->fillAmount, 1.0f);
  EXPECT_TRUE(done);
  EXPECT_GE(updates, 59);
}

TEST_F(TweenTest, ATweenDiesWithItsTargetWithoutWriting) {
  auto* go = GameObject::Create("mover");
  bool completed = false;
  Tween t = Tweens::DOMove(go->transform(), Vector3(10, 0, 0), 1.0f).OnComplete([&] { completed = true; });
  RunFor(0.3);
  Objects::Destroy(go);
  // With the 0.3 s before, this is longer than the tween's 1 s, so it would have completed had its
  // target lived. Instead it is dropped without calling OnComplete.
  RunFor(1.0);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, SequencesJumpsAndDelays) {
  auto* go = GameObject::Create("j");
  std::vector<std::string> order;
  Sequence s = DOTween::NewSequence();
  // The steps run one after another: the move until 0.5 s, then the callback, then the scaling
  // until 1 s. So 0.55 s shows the move finished and "mid" alone, and 1.05 s shows "end" as well.
  s.Append(Tweens::DOMoveX(go->transform(), 2.0f, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { order.push_back("mid"); })
      .Append(Tweens::DOScale(go->transform(), 2.0f, 0.5f))
      .OnComplete([&] { order.push_back("end"); });
  RunFor(0.55);
  EXPECT_FLOAT_EQ(go->transform().position().x, 2.0f);
  EXPECT_EQ(order, (std::vector<std::string>{"mid"}));
  RunFor(0.5);
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 2.0f);
  EXPECT_EQ(order, (std::vector<std::string>{"mid", "end"}));

  float peak = 0;
  Tweens::DOJump(go->transform(), Vector3(0, 0, 0), 3.0f, 1, 1.0f).SetDelay(0.5f);
  RunFor(0.4);
  EXPECT_FLOAT_EQ(go->transform().position().x, 2.0f) << "waits for its delay";
  // The top of the jump lies part way through, so the height is sampled every frame. No frame has
  // to fall exactly on it, hence the tolerance of 0.05 on the peak.
  for (int i = 0; i < 70; ++i) {
    engine->Tick(kFrame);
    peak = std::max(peak, go->transform().position().y);
  }
  EXPECT_NEAR(peak, 3.0f, 0.05f);
  EXPECT_NEAR(go->transform().position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(go->transform().position().x, 0.0f, 1e-4f);
}

TEST_F(TweenTest, ShowHideAnimationPlaysForwardAndBackward) {
  auto* panel = GameObject::Create("panel");
  auto* anim = panel->AddComponent<ShowHideAnimation>();
  panel->SetActive(false);
  // Restart has to activate the panel itself, since it was switched off just before; playing
  // backwards to the end switches it off again.
  anim->Restart();
  EXPECT_TRUE(panel->activeSelf());
  RunFor(0.5);
  EXPECT_NEAR(panel->transform().localScale().x, 1.0f, 1e-4f);
  anim->PlayBackwards();
  RunFor(0.5);
  EXPECT_FALSE(panel->activeSelf());
}
