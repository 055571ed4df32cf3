// The draw list a frame is drawn from, built without GL: batching, masks and fills, text that fits,
// bodies between their steps, and the picture files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/backends/sdl_window.h"
#include "platform/core/input.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/draw_list_builder.h"
#include "platform/render/png_file.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {
// Holds the atlas, its two users, the builder and the list it fills. Members are constructed in
// the order declared and refer to those above them, so atlas must stay before sprites and text,
// and builder after both.
class DrawListTest : public EngineTest {
 protected:
  TextureAtlas atlas;
  SpriteSheet sprites{atlas};
  TextAtlas text{atlas, WindowOptions{}.fontPath};
  DrawListBuilder builder{sprites, text};
  DrawList list;

  Camera* MakeCamera(bool orthographic) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* c = go->AddComponent<Camera>();
    c->orthographic = orthographic;
    // Both cameras stand 10 units back from the origin; the perspective one is also 5 units up, so
    // a point at {0, 5, 0} lies straight ahead of it.
    go->transform().SetPosition({0, orthographic ? 0.0f : 5.0f, -10});
    return c;
  }
  GameObject* Canvas2() {
    GameObject* go = GameObject::Create("Canvas");
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>();
    go->AddComponent<CanvasScaler>();
    return go;
  }
  // A widget at a rectangle of its parent, from the parent's bottom left.
  template <class T>
  T* Widget(Transform* parent, Rect2 r) {
    GameObject* go = GameObject::Create("W", parent);
    auto* rt = go->AddComponent<RectTransform>();
    // With both anchors on the parent's bottom left corner, the size delta is the full size and
    // the position counts from that corner. For {100, 500, 800, 40} that gives a size of 800 by 40
    // about 500, 520, which relies on the pivot being in the middle.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetSizeDelta(r.size());
    rt->SetAnchoredPosition(r.center());
    return go->AddComponent<T>();
  }
  // Runs a frame first, so that objects just made or destroyed are settled before the scene is
  // read.
  void Build() {
    Frames(1);
    builder.Build(*engine, 0.5f, list);
  }
  // Starts from an inside-out box that the first vertex replaces. With no quads the width comes
  // out as -2e9, so call it only when something was drawn.
  Rect2 Extent() const {
    Vector2 lo(1e9f), hi(-1e9f);
    for (const Vertex2D& v : list.quads) {
      lo = glm::min(lo, Vector2(v.x, v.y));
      hi = glm::max(hi, Vector2(v.x, v.y));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};
}  // namespace

TEST_F(DrawListTest, ManySpritesAndWidgetsAreOneCallAndSolidsOneCallPerShapeAndPass) {
  MakeCamera(false);
  for (int i = 0; i < 200; ++i) {
    auto* s = GameObject::Create("Fruit")->AddComponent<SpriteRenderer>();
    s->sprite =
        Sprite{"fruit_" + std::to_string(i % 11), {40, 40}, Color(0.1f * static_cast<float>(i % 11), 0.5f, 0.2f)};
    s->gameObject()->transform().SetPosition(
        {static_cast<float>(i % 20) * 0.2f - 2, static_cast<float>(i / 20) * 0.2f, 0});
  }
  GameObject* canvas = Canvas2();
  for (int i = 0; i < 6; ++i) {
    Widget<Image>(&canvas->transform(), {100, 200.0f * static_cast<float>(i), 400, 150})->sprite = Sprite{"button"};
    Widget<Text>(&canvas->transform(), {100, 200.0f * static_cast<float>(i), 400, 150})->text =
        "Button " + std::to_string(i);
  }
  for (MeshShape shape : {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder, MeshShape::Cone})
    for (int i = 0; i < 30; ++i) {
      auto* r = GameObject::Create("Unit")->AddComponent<Renderer>();
      r->shape = shape;
      r->material.color = i % 2 ? Color(1, 0, 0) : Color(1, 1, 1, 0.4f);
    }
  Build();
  // Odd units are opaque and even ones have an alpha of 0.4, so each of the five shapes needs one
  // call per pass, with 15 units in each. The sprites, images and text share the last call.
  EXPECT_EQ(list.DrawCalls(), 5 + 5 + 1);
  // Four vertices a quad; the glyphs of the captions come on top, and their number is left open.
  EXPECT_GE(list.quads.size(), (200 + 6) * 4u);
  EXPECT_EQ(list.backgroundQuads, 0u);
  EXPECT_EQ(list.opaque[static_cast<size_t>(MeshShape::Capsule)].size(), 15u);
  EXPECT_EQ(list.transparent[static_cast<size_t>(MeshShape::Box)].size(), 15u);

  // A sky behind it all, from the horizon up: one quad more, first in the list, in a call of its
  // own. The camera looks level, so the horizon is the picture's middle.
  Camera::main()->backgroundTopColor = Color(0, 0, 1);
  Build();
  EXPECT_EQ(list.DrawCalls(), 5 + 5 + 2);
  ASSERT_EQ(list.backgroundQuads, 1u);
  EXPECT_NEAR(list.quads[0].y, static_cast<float>(Screen::height()) * 0.5f, 1.0f);
  EXPECT_EQ(list.quads[1].y, static_cast<float>(Screen::height()));
  EXPECT_EQ(list.quads[1].b, 255);  // the top in the top colour
  EXPECT_EQ(list.quads[0].b, 0);    // the horizon in the background's
}

TEST_F(DrawListTest, AMaskClipsWhatIsBelowItAndAFilledBarShowsItsShareFromTheLeft) {
  MakeCamera(true);
  GameObject* canvas = Canvas2();
  auto* mask = Widget<RectMask2D>(&canvas->transform(), {100, 100, 200, 200});
  Widget<Image>(&mask->transform(), {50, 50, 400, 400});  // from 150, 150 on the canvas: out of the mask
  Build();
  Rect2 e = Extent();
  // The image spans 150 to 550 both ways and the mask 100 to 300, so 150 to 300 is left.
  EXPECT_FLOAT_EQ(e.x, 150);
  EXPECT_FLOAT_EQ(e.x + e.width, 300);
  EXPECT_FLOAT_EQ(e.y + e.height, 300);

  // Takes the image below it along, so that the extent measured next is the bar's alone.
  Objects::Destroy(mask->gameObject());
  auto* bar = Widget<Image>(&canvas->transform(), {100, 500, 800, 40});
  bar->sprite = Sprite{"bar_fill"};
  bar->type = ImageType::Filled;
  bar->fillAmount = 0.25f;
  Build();
  e = Extent();
  EXPECT_FLOAT_EQ(e.x, 100);
  EXPECT_NEAR(e.width, 200, 0.01);
  bar->fillAmount = 0;
  Build();
  EXPECT_TRUE(list.quads.empty());
}

TEST_F(DrawListTest, AWorldSpaceCanvasIsDrawnWhereTheCameraSeesItsTransform) {
  Camera* cam = MakeCamera(false);
  GameObject* bar = GameObject::Create("HealthBar");  // as a unit carries it, 10 units before the camera
  bar->transform().SetPosition({0, 5, 0});
  // Turns the canvas's 100 by 20 into 1 by 0.2 world units.
  bar->transform().SetLocalScale(Vector3(0.01f));
  bar->AddComponent<RectTransform>()->SetSizeDelta({100, 20});
  bar->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  Widget<Image>(&bar->transform(), {0, 0, 100, 20});
  Build();
  const Rect2 e = Extent();
  const Vector3 centre = cam->WorldToScreenPoint({0, 5, 0});
  EXPECT_NEAR(e.center().x, centre.x, 0.5);
  EXPECT_NEAR(e.center().y, centre.y, 0.5);
  // One unit wide at a distance of 10 under a 60 degree view 1920 pixels high.
  EXPECT_NEAR(e.width, 1920.0 / (20.0 * std::tan(Mathf::PI / 6)), 1.0);
}

TEST_F(DrawListTest, ALongCaptionWrapsAndShrinksIntoItsRectangle) {
  ASSERT_TRUE(text.usable()) << "the font of fonts-dejavu-core";
  MakeCamera(true);
  GameObject* canvas = Canvas2();
  auto* label = Widget<Text>(&canvas->transform(), {200, 400, 300, 120});
  label->text = "Revive and keep every fruit of this board (watch a video)";
  label->fontSize = 60;
  Build();
  const Rect2 e = Extent();
  EXPECT_GE(e.x, 200 - 1);
  EXPECT_LE(e.x + e.width, 500 + 4);  // the shadow sits a little to the right and below
  EXPECT_GE(e.y, 400 - 4);
  EXPECT_LE(e.y + e.height, 520 + 1);
  EXPECT_GT(e.height, 60) << "more than one line";
}

TEST_F(DrawListTest, AFallingBodyIsDrawnBetweenItsLastTwoStepsAndAMovedOneWhereItIs) {
  GameObject* body = GameObject::Create("Body");
  BodyInterpolator bodies;
  std::vector<GameObject*> moving{body};
  body->transform().SetPosition({0, 10, 0});
  bodies.Capture(moving, 0.02, 0.0);
  body->transform().SetPosition({0, 8, 0});  // the next step
  bodies.Capture(moving, 0.04, 0.25);
  // A quarter of the way from 10 to 8 is 9.5. The correction is applied on top of the body's
  // present place, so here it lifts 8 by 1.5.
  const Vector3 drawn = Vector3(bodies.Correction(body->transform()) * glm::vec4(0, 8, 0, 1));
  EXPECT_NEAR(drawn.y, 9.5f, 1e-4f);
  GameObject* child = GameObject::Create("Model", &body->transform());
  EXPECT_EQ(bodies.Correction(child->transform()), bodies.Correction(body->transform()));

  body->transform().SetPosition({3, 0, 0});  // put there by the game, no step between
  // The step time is still 0.04 while the position has changed, which marks a jump: blending it
  // would draw the body in places it never was.
  bodies.Capture(moving, 0.04, 0.5);
  EXPECT_EQ(bodies.Correction(body->transform()), glm::mat4(1.0f));
  bodies.Capture({}, 0.06, 0);
  EXPECT_EQ(bodies.size(), 0u) << "a body gone is forgotten";
}

TEST(PngFile, WhatIsWrittenReadsBackPixelForPixel) {
  TempDir dir;
  std::vector<uint8_t> rgba(7 * 5 * 4);
  // 37 is odd, so the 140 bytes are all different (byte 7 is 259 - 256 = 3), and a shifted or
  // swapped one shows. The unequal sides catch a mix-up of width and height.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 37);
  std::string error;
  ASSERT_TRUE(WritePng(dir.path() + "/p.png", 7, 5, rgba, &error)) << error;
  PngImage img;
  ASSERT_TRUE(ReadPng(dir.path() + "/p.png", img, &error)) << error;
  EXPECT_EQ(img.width, 7);
  EXPECT_EQ(img.height, 5);
  EXPECT_EQ(img.rgba, rgba);
  EXPECT_FALSE(WritePng(dir.path() + "/missing/p.png", 7, 5, rgba, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  EXPECT_FALSE(ReadPng(dir.path() + "/nothing.png", img, &error));
}
