/*
 * A frame is built in two stages: the scenes are sorted into lists of meshes, flat items and
 * moving bodies, then those lists are turned into instances and quads. Poses of moving bodies are
 * captured between the two, because meshes and sprites both ask for the correction. Flat things
 * are painted strictly back to front, as the quad list has no depth: background, scene items,
 * world canvases, screen canvases, ads. Everything flat is projected to logical screen pixels
 * here, while meshes keep world matrices and share one view-projection.
 */
#include "platform/render/draw_list_builder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "platform/ads/ad_simulation.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/particle_system.h"
#include "platform/ui/interface_layer.h"

namespace {
// The camera's shift of its view, in world space.
Vector3 ViewShift(const Camera& cam) {
  // The shift is given along the camera's own axes, so its rotation turns it into world space.
  return cam.viewShift == Vector2(0.0f) ? Vector3(0.0f)
                                        : cam.gameObject()->transform().rotation() * Vector3(cam.viewShift, 0.0f);
}

// The camera's view and projection in GL's terms: the engine's camera looks along its +z.
glm::mat4 ViewProjection(const Camera& cam) {
  const Transform& t = cam.gameObject()->transform();
  // The inverse of the camera's pose, then a flip of z, since GL looks along -z.
  const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1, 1, -1}) * glm::mat4_cast(glm::inverse(t.rotation())) *
                         glm::translate(glm::mat4(1.0f), -(t.position() + ViewShift(cam)));
  const float aspect = cam.aspect();
  const glm::mat4 proj =
      cam.orthographic ? glm::ortho(-cam.orthographicSize * aspect, cam.orthographicSize * aspect,
                                    -cam.orthographicSize, cam.orthographicSize, cam.nearClipPlane, cam.farClipPlane)
                       : glm::perspective(glm::radians(cam.fieldOfView), aspect, cam.nearClipPlane, cam.farClipPlane);
  return proj * view;
}

// Screen pixels that one world unit takes at a point in front of the camera.
float PixelsPerUnit(const Camera& cam, const Vector3& at) {
  // orthographicSize is half the visible height: a size of 5 on a screen 1920 high gives 192
  // pixels per unit.
  if (cam.orthographic) return static_cast<float>(Screen::height()) / (2.0f * cam.orthographicSize);
  const Vector3 s = cam.WorldToScreenPoint(at);
  // In perspective the scale depends on depth, so it is measured: the point and one a unit along
  // the camera's up are projected and their distance taken.
  const Vector3 s2 = cam.WorldToScreenPoint(at + cam.gameObject()->transform().up());
  return glm::length(Vector2(s2.x - s.x, s2.y - s.y));
}

Vector2 ToScreen(const Camera& cam, const Vector3& world) {
  // Moving the point back by the shift looks the same as moving the camera by it, which keeps flat
  // items in line with the meshes under ViewProjection.
  const Vector3 s = cam.WorldToScreenPoint(world - ViewShift(cam));
  return {s.x, s.y};
}

Vector3 Apply(const glm::mat4& m, const Vector3& p) { return Vector3(m * glm::vec4(p, 1.0f)); }

// The affine map that takes a local rectangle's corners to three given screen points.
Affine2 FromCorners(const Rect2& r, const Vector2& bl, const Vector2& tl, const Vector2& br) {
  // Width and height must not be zero. With x = -50, width 100 and corners at screen x 10 and 210,
  // ex.x is 2 and t.x is 10 + 100 = 110, where local x = 0 lands. The fourth corner follows as
  // that of a parallelogram.
  const Vector2 ex = (br - bl) / r.width, ey = (tl - bl) / r.height;
  const Vector2 t = bl - ex * r.x - ey * r.y;
  return {ex.x, ex.y, ey.x, ey.y, t.x, t.y};
}

// Cheap repeatable noise for the particles' directions: the same burst every frame.
float Hash(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  // The low 24 bits over 2^24 give a value from 0 up to but not including 1.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

constexpr float CAPSULE_HEIGHT = 2.0f;  // the capsule mesh is 1 wide and 2 tall

// The screen height of the horizon: where a level line from the camera, ahead of it, meets the far
// plane (0 when the camera looks straight down or up: the whole picture is background).
float HorizonHeight(const Camera& cam) {
  if (cam.orthographic) return 0;
  const Transform& t = cam.gameObject()->transform();
  Vector3 ahead = t.forward();
  ahead.y = 0;
  // A camera looking straight up or down has no level direction, and normalizing it would divide
  // by zero.
  if (glm::length(ahead) < 1e-4f) return 0;
  // Stays a little short of the far plane.
  const Vector3 s = cam.WorldToScreenPoint(t.position() + glm::normalize(ahead) * cam.farClipPlane * 0.9f);
  return s.z > 0 ? s.y : 0;
}
}  // namespace

void DrawListBuilder::Build(Engine& engine, float pixelScale, DrawList& out) {
  Gather(engine);
  Camera* cam = Camera::main();
  // Captured once, before the attempts, so a rebuilt frame uses the same corrections.
  bodies_.Capture(moving_, Time::fixedTime(), engine.FixedStepFraction());
  // A glyph atlas that filled up mid-frame was emptied: the quads made before then point at glyphs
  // that are gone, so the frame is built once more.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The second attempt starts from an empty list, or the first one's quads would be drawn too.
    // There is no third, so a frame whose glyphs overflow the atlas twice still ends.
    out.Clear();
    Painter2D painter(out, sprites_, text_, pixelScale);
    if (cam) {
      out.clearColor = cam->backgroundColor;
      if (cam->backgroundTopColor) {
        // From the horizon up (the plain background below it is the gradient's bottom colour).
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        // A horizon below the screen gives a gradient over the full height; one above the screen
        // leaves only the clear colour.
        const float from = std::clamp(HorizonHeight(*cam), 0.0f, h);
        if (from < h) painter.Line({w * 0.5f, from}, {w * 0.5f, h}, w, cam->backgroundColor, *cam->backgroundTopColor);
        // Counted before anything else is painted, because the background must be the first quads
        // of the list.
        out.backgroundQuads = out.quads.size() / 4;
      }
      out.viewProjection = ViewProjection(*cam);
      out.lightDirection = glm::normalize(Vector3(0.35f, -1.0f, 0.55f));
      AddMeshes(out);
    }
    // Called without a camera as well, since screen canvases need none.
    AddFlat(cam, painter);
    if (auto* ads = engine.FindService<AdSimulation>()) AdOverlay::Draw(*ads, painter);
    if (!text_.TakeReset()) break;
  }
}

void DrawListBuilder::Gather(Engine& engine) {
  meshes_.clear();
  flat_.clear();
  moving_.clear();
  for (Scene* scene : engine.LoadedScenes())
    for (const auto& obj : scene->objects()) {
      // Raw pointers are gathered here and used only within this Build; the next Gather clears
      // them first.
      if (!obj->activeInHierarchy() || obj->IsDestroying()) continue;
      bool moving = false;
      for (const auto& c : obj->components()) {
        if (!c->isActiveAndEnabled()) continue;
        const Behaviour* b = c.get();
        if (auto* s = dynamic_cast<const SpriteRenderer*>(b)) {
          if (s->isVisible) flat_.push_back({s->sortingOrder, s});
        } else if (auto* r = dynamic_cast<const Renderer*>(b)) {
          if (r->isVisible) meshes_.push_back(r);
        } else if (auto* ps = dynamic_cast<const ParticleSystem*>(b)) {
          flat_.push_back({ps->sortingOrder, b});
        } else if (dynamic_cast<const LineRenderer*>(b)) {
          flat_.push_back({0, b});
        } else if (auto* rb2 = dynamic_cast<const Rigidbody2D*>(b)) {
          // Only bodies that physics moves are smoothed; a kinematic one is drawn at its
          // transform.
          moving = moving || !rb2->isKinematic();
        } else if (auto* rb = dynamic_cast<const Rigidbody*>(b)) {
          moving = moving || !rb->isKinematic;
        }
      }
      if (moving) moving_.push_back(obj.get());
    }
  // The sort must be stable so that equal orders keep the scene's order from frame to frame and do
  // not flicker.
  std::stable_sort(flat_.begin(), flat_.end(), [](const Flat& a, const Flat& b) { return a.order < b.order; });
}

void DrawListBuilder::AddMeshes(DrawList& out) {
  for (const Renderer* r : meshes_) {
    const Transform& t = r->gameObject()->transform();
    Vector3 size = r->localSize;
    // The mesh is already 2 tall, so a capsule with size.y = 2 needs a scale of 1.
    if (r->shape == MeshShape::Capsule) size.y /= CAPSULE_HEIGHT;
    // Applied right to left: the local size first, then the world pose, then the shift to the
    // drawn pose, which is in world space.
    const glm::mat4 model = bodies_.Correction(t) * WorldMatrix(t) * glm::scale(glm::mat4(1.0f), size);
    const Color& c = r->material.color;
    // The slack below 1 keeps colours that are opaque but for rounding out of the transparent
    // pass.
    auto& lists = c.a < 0.999f ? out.transparent : out.opaque;
    lists[static_cast<size_t>(r->shape)].push_back({model, c});
    out.has3D = true;
  }
}

void DrawListBuilder::AddFlat(const Camera* cam, Painter2D& p) {
  if (cam) {
    for (const Flat& f : flat_) {
      if (auto* s = dynamic_cast<const SpriteRenderer*>(f.item))
        AddSprite(*cam, *s, p);
      else if (auto* l = dynamic_cast<const LineRenderer*>(f.item))
        AddLine(*cam, *l, p);
      else if (auto* ps = dynamic_cast<const ParticleSystem*>(f.item))
        AddParticles(*cam, *ps, p);
    }
  }
  // Canvases in sorting order, world-space ones first (they sit in the scene, under the interface).
  std::vector<Canvas*> canvases;
  for (Canvas* c : Canvas::Shown())
    if (c->isActiveAndEnabled() && c->isRootCanvas() && !c->IsDestroying()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
    const bool aw = a->renderMode == RenderMode::WorldSpace, bw = b->renderMode == RenderMode::WorldSpace;
    // The render mode decides first, so a world canvas with order 10 is still drawn before a
    // screen canvas with order 0.
    return aw != bw ? aw : a->sortingOrder < b->sortingOrder;
  });
  // Without a camera, world canvases are skipped here, as AddWidgets dereferences cam for them.
  for (Canvas* c : canvases)
    if (c->renderMode != RenderMode::WorldSpace || cam) AddWidgets(*c->gameObject(), *c, cam, p);
}

void DrawListBuilder::AddSprite(const Camera& cam, const SpriteRenderer& s, Painter2D& p) {
  const Transform& t = s.gameObject()->transform();
  // A sprite 200 pixels wide is 2 units wide before the object's own scale.
  const glm::mat4 m =
      bodies_.Correction(t) * WorldMatrix(t) * glm::scale(glm::mat4(1.0f), Vector3(0.01f));  // 100 pixels per unit
  // Laid out in the sprite's own pixels, so that a nine-sliced edge keeps its pixel size.
  const Rect2 local{-s.sprite.size.x * 0.5f, -s.sprite.size.y * 0.5f, s.sprite.size.x, s.sprite.size.y};
  // FromCorners divides by both sides.
  if (local.width <= 0 || local.height <= 0) return;
  auto at = [&](float x, float y) { return ToScreen(cam, Apply(m, {x, y, 0})); };
  Affine2 a =
      FromCorners(local, at(local.x, local.y), at(local.x, local.y + local.height), at(local.x + local.width, local.y));
  // The rectangle is centred on 0, so mirroring x turns the picture over in place.
  if (s.flipX) a = a * Affine2{-1, 0, 0, 1, 0, 0};
  p.Image(a, local, s.sprite, s.color);
}

void DrawListBuilder::AddLine(const Camera& cam, const LineRenderer& l, Painter2D& p) {
  // Only the first two positions are drawn, as one straight line.
  if (l.positionCount < 2) return;
  const Vector3 a = l.GetPosition(0), b = l.GetPosition(1);
  // One width serves the whole line, measured at its midpoint; the lower bound keeps distant lines
  // visible.
  const float width = l.width * PixelsPerUnit(cam, (a + b) * 0.5f);
  p.Line(ToScreen(cam, a), ToScreen(cam, b), std::max(width, 1.5f), l.startColor, l.endColor);
}

void DrawListBuilder::AddParticles(const Camera& cam, const ParticleSystem& ps, Painter2D& p) {
  // Also guards the division by duration below.
  if (ps.playedAt() < 0 || ps.duration <= 0) return;
  const float age = static_cast<float>(Time::timeAsDouble() - ps.playedAt());
  if (age < 0 || age > ps.duration) return;
  const float life = age / ps.duration;
  // A world-space burst stays where it was played, while the other kind follows its object.
  const Vector3 origin = ps.worldSpace ? ps.playedFrom() : ps.gameObject()->transform().position();
  const bool flat = cam.orthographic;
  const float ppu = PixelsPerUnit(cam, origin);
  Color c = ps.startColor;
  if (ps.colorOverLifetimeEnabled) {
    const Color over = Color::Lerp(ps.colorOverLifetimeStart, ps.colorOverLifetimeEnd, life);
    c = {c.r * over.r, c.g * over.g, c.b * over.b, c.a * over.a};
  }
  // Fades slowly at first: three quarters of the alpha are left at half life and none at the end.
  c.a *= 1.0f - life * life;
  // Nothing is stored per particle: the seed gives the same directions each frame, and the play
  // count changes them for the next burst.
  const uint32_t seed = ps.gameObject()->Id().index * 131u + static_cast<uint32_t>(ps.playCount());
  for (int i = 0; i < ps.burstCount; ++i) {
    // Each particle takes three hash inputs, i * 3 and the two after it, so its angle, speed and
    // rise do not share a value.
    const float angle = Hash(seed, static_cast<uint32_t>(i) * 3) * 2 * Mathf::PI;
    const float speed = ps.startSpeed * (0.45f + 0.55f * Hash(seed, static_cast<uint32_t>(i) * 3 + 1));
    // The speed falls evenly to zero at the end of life. At speed 4, age 1 and duration 2, travel
    // is 4 * 0.75 = 3.
    const float travel = speed * age * (1.0f - 0.5f * life);
    Vector3 dir;
    if (flat) {
      dir = {std::cos(angle), std::sin(angle), 0};
    } else {
      const float up = 0.3f + 0.7f * Hash(seed, static_cast<uint32_t>(i) * 3 + 2);
      // Makes the direction one unit long; up is at least 0.3, so particles in a perspective view
      // all start upwards.
      const float side = std::sqrt(1 - up * up);
      dir = {std::cos(angle) * side, up, std::sin(angle) * side};
    }
    const Vector3 at = origin + dir * travel + Vector3(0, -1.5f * age * age, 0);
    p.Point(ToScreen(cam, at), std::max(2.0f, ps.startSize * ppu * (1.0f - 0.5f * life)), c);
  }
}

void DrawListBuilder::AddWidgets(GameObject& o, const Canvas& c, const Camera* cam, Painter2D& p,
                                 const Affine2& drawnAbove) {
  // Returning here leaves out the whole subtree.
  if (!o.activeInHierarchy() || o.IsDestroying()) return;
  const auto* rt = o.GetComponent<RectTransform>();
  Affine2 drawn = drawnAbove;
  Affine2 toScreen;
  Rect2 local;
  // An object without a RectTransform draws nothing itself, but its children are still walked.
  if (rt) {
    local = rt->rect();
    const Affine2 toCanvas = rt->LocalToCanvas();
    if (c.renderMode == RenderMode::WorldSpace) {
      // Canvas pixels sit in the canvas object's plane; the camera takes them to the screen.
      const Transform& ct = c.gameObject()->transform();
      const Rect2 root = c.GetComponent<RectTransform>() ? c.GetComponent<RectTransform>()->rect() : Rect2{};
      auto project = [&](const Vector2& lp) {
        // Adding the root's lower left corner turns canvas coordinates into the canvas object's
        // local space.
        const Vector2 cp = toCanvas.Apply(lp) + root.min();
        return ToScreen(*cam, ct.TransformPoint({cp.x, cp.y, 0}));
      };
      toScreen = FromCorners(local, project(local.min()), project({local.x, local.y + local.height}),
                             project({local.x + local.width, local.y}));
    } else {
      const float f = c.scaleFactor();
      toScreen = Affine2{f, 0, 0, f, 0, 0} * toCanvas;
    }
    if (rt->drawScale != 1.0f) {
      // The centre is taken after the scales above, since the new scale is applied on top of them.
      // With drawScale 1.2 and a centre at x = 100, a corner at 110 goes to 112.
      const Vector2 centre = (drawnAbove * toScreen).Apply(local.center());
      drawn = Affine2::Translation(centre) * Affine2{rt->drawScale, 0, 0, rt->drawScale, 0, 0} *
              Affine2::Translation(-centre) * drawnAbove;
    }
    // Children receive drawn, not toScreen, because their own LocalToCanvas already holds their
    // place in the layout.
    toScreen = drawn * toScreen;
  }
  // One push at most for each object, so the single pop at the end balances it.
  bool clipped = false;
  if (rt) {
    for (const auto& comp : o.components()) {
      if (!comp->isActiveAndEnabled()) continue;
      if (auto* img = dynamic_cast<const Image*>(comp.get())) {
        std::optional<ImageFill> fill;
        if (img->type == ImageType::Filled) fill = ImageFill{img->fillMethod, img->fillAmount};
        p.Image(toScreen, local, img->sprite, img->DrawColor(), fill);
      } else if (auto* txt = dynamic_cast<const Text*>(comp.get())) {
        p.Text(toScreen, local, txt->text, txt->fontSize, txt->alignment, txt->DrawColor());
      } else if (dynamic_cast<const RectMask2D*>(comp.get()) && !clipped) {
        const Vector2 a = toScreen.Apply(local.min()), b = toScreen.Apply(local.max());
        // The mapped corners may come out swapped, so the clip is rebuilt with a positive size.
        p.PushClip({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
        clipped = true;
      }
    }
  }
  // Children come after their parent's own pictures and so lie over them, inside its clip if it
  // has one.
  for (Transform* child : o.transform().children()) AddWidgets(*child->gameObject(), c, cam, p, drawn);
  if (clipped) p.PopClip();
}
