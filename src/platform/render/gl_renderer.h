// Draws a draw list with OpenGL 3.3 core, or OpenGL ES 3.0 on phones (the shaders are written for
// both; the version line is chosen when the context is known). Lit solids are drawn instanced, one
// call per solid and pass; each flat pass (the background, the quads over the solids) is one call
// from the atlas's texture array. At most FRAMES_IN_FLIGHT frames are queued in the driver at once.
// Needs a current GL context for its whole life.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/texture_atlas.h"

// A rectangle of the default framebuffer in device pixels (origin bottom left), where the logical
// screen is drawn.
struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
};

class GlRenderer {
 public:
  // es: the context is OpenGL ES. False from ok() when the shaders do not build; said on stderr.
  GlRenderer(TextureAtlas& atlas, bool es);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  bool ok() const { return ok_; }

  // Frames the driver may hold queued: one it draws while the next is built. A driver that does not
  // throttle on its own (Mesa's software renderer queues every frame it is given, each holding its
  // buffers and bins) makes Draw wait for the frame this many draws ago.
  static constexpr int FRAMES_IN_FLIGHT = 2;

  // Clears the framebuffer of drawable size, letterboxes, and draws the list in the viewport.
  // Returns the number of draw calls made.
  int Draw(const DrawList& list, const Viewport& vp, int drawableWidth, int drawableHeight);
  // The viewport's pixels, top row first, RGBA.
  std::vector<uint8_t> ReadPixels(const Viewport& vp) const;

 private:
  struct Mesh {
    uint32_t vao = 0, vbo = 0, ebo = 0, instances = 0;
    int indexCount = 0;
  };
  unsigned Compile(const char* vertex, const char* fragment);
  void BuildMesh(Mesh& m, const std::vector<float>& vertices, const std::vector<uint32_t>& indices);
  void UploadAtlas();
  // Waits until the frame that last used this frame's fence slot is drawn; then fences this frame.
  void WaitForFrameSlot();
  void FenceFrame();
  int DrawMeshes(const DrawList& list, bool transparent);
  void UploadQuads(const DrawList& list);
  // Quads [first, end) of the uploaded list, at a depth in GL's clip space (1: behind everything).
  int DrawQuads(size_t first, size_t end, float depth);

  TextureAtlas& atlas_;  // takes what changed in it (TextureAtlas::TakeChanged)
  bool es_;
  bool ok_ = false;
  unsigned meshProgram_ = 0, flatProgram_ = 0;
  int meshViewProj_ = -1, meshLight_ = -1, flatScreen_ = -1, flatDepth_ = -1, flatAtlas_ = -1;
  Mesh meshes_[DrawList::SHAPES];
  uint32_t quadVao_ = 0, quadVbo_ = 0, quadEbo_ = 0;
  size_t quadCapacity_ = 0;  // quads the index buffer covers
  // The atlas's smaller levels below its pictures: the padding around each picture covers two
  // halvings, deeper levels would mix neighbours.
  static constexpr int MIP_LEVELS = 2;
  uint32_t texture_ = 0;
  std::vector<uint8_t> mipScratch_[MIP_LEVELS];
  void* fences_[FRAMES_IN_FLIGHT] = {};  // GLsync of the frames in flight, or null
  unsigned frame_ = 0;
};
