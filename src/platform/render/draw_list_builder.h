// Turns the loaded scenes into one frame's draw list: the main camera's view, mesh renderers as lit
// solids, sprite and line renderers and particle bursts as flat quads in sorting order, world-space
// canvases where their transforms put them, screen canvases in sorting order (hierarchy order within
// one, masks clipping), then what the ad networks show. Reads the scene, never changes it.
#pragma once

#include <vector>

#include "platform/render/body_interpolation.h"
#include "platform/render/draw_list.h"
#include "platform/render/painter2d.h"

class Engine;
class Canvas;
class GameObject;
class LineRenderer;
class ParticleSystem;
class SpriteRenderer;

class DrawListBuilder {
 public:
  DrawListBuilder(SpriteSheet& sprites, TextAtlas& text) : sprites_(sprites), text_(text) {}

  // pixelScale: device pixels per logical screen pixel (1080 x 1920 logical), for sharp text.
  void Build(Engine& engine, float pixelScale, DrawList& out);

 private:
  struct Flat {
    int order;  // sorting order; equal ones keep the scene's order
    const Behaviour* item;
  };
  void Gather(Engine& engine);
  void AddMeshes(DrawList& out);
  void AddFlat(const Camera* cam, Painter2D& p);
  void AddSprite(const Camera& cam, const SpriteRenderer& s, Painter2D& p);
  void AddLine(const Camera& cam, const LineRenderer& l, Painter2D& p);
  void AddParticles(const Camera& cam, const ParticleSystem& ps, Painter2D& p);
  // drawn: the drawn-only scales of the widgets above, as a map of screen pixels.
  void AddWidgets(GameObject& o, const Canvas& c, const Camera* cam, Painter2D& p, const Affine2& drawn = {});

  SpriteSheet& sprites_;
  TextAtlas& text_;
  BodyInterpolator bodies_;
  // Gathered each frame; kept to reuse their storage.
  std::vector<const Renderer*> meshes_;
  std::vector<Flat> flat_;
  std::vector<GameObject*> moving_;
};
