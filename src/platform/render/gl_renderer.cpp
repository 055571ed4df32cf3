/*
 * Draws one frame from a draw list with OpenGL: instanced, lit solids plus textured quads, both
 * blended as premultiplied colour. The constructor builds the shaders, one mesh for each shape,
 * the quad buffers and an empty array texture, and Draw does nothing until all of that has
 * succeeded. Draw first waits for an earlier frame's fence, then clears, uploads the atlas changes
 * and the quads, draws in layers from opaque solids to foreground quads, and leaves a new fence.
 * The passes share GL's global state, so they put the depth and culling switches back for whatever
 * runs next. All of it, the destructor included, needs the GL context to be current.
 */
#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/core/input.h"
#include "platform/render/solid_mesh.h"

namespace {
// Written once for both: "#version 330 core" on desktops, "#version 300 es" with precisions on phones.
// Lit per vertex: the solids are small on the screen, and a software renderer pays for every pixel.
const char* MESH_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uLight;
out vec4 vColor;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec3 n = normalize(mat3(model) * aNormal);
  float diffuse = max(dot(n, -uLight), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  float light = 0.38 + 0.22 * sky + 0.55 * diffuse;
  vColor = vec4(aColor.rgb * light * aColor.a, aColor.a);
  gl_Position = uViewProj * (model * vec4(aPos, 1.0));
}
)";
const char* MESH_FS = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";
// Maps positions from screen units to clip space: with a screen 800 wide, x = 600 gives 600 / 800
// * 2 - 1 = 0.5. Zero lands on the left and bottom edges. The depth is one value for the whole
// call, so a batch of quads lies in a single plane.
const char* FLAT_VS = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec3 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform float uDepth;
out vec3 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, uDepth, 1.0);
}
)";
// The third texture coordinate picks the atlas layer. The product is blended with a source factor
// of GL_ONE, so the vertex colour has to be premultiplied by its alpha, just as the texture is.
const char* FLAT_FS = R"(
in vec3 vUv;
in vec4 vColor;
uniform mediump sampler2DArray uAtlas;
out vec4 fragColor;
void main() {
  fragColor = texture(uAtlas, vUv) * vColor;
}
)";

// The version line has to come before everything else in a shader, so it is put in front of the
// body here. ES has no default precision for floats in fragment shaders or for array samplers,
// hence the two extra lines.
std::string Source(bool es, const char* body) {
  return std::string(es ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2DArray;\n"
                        : "#version 330 core\n") +
         body;
}

// Shaders and programs are queried through different calls, so the flag must match the kind of
// object. On failure the log goes to stderr, cut to what fits the buffer.
bool Check(unsigned object, bool program) {
  GLint ok = 0;
  if (program)
    glGetProgramiv(object, GL_LINK_STATUS, &ok);
  else
    glGetShaderiv(object, GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  char log[2048] = {};
  if (program)
    glGetProgramInfoLog(object, sizeof log, nullptr, log);
  else
    glGetShaderInfoLog(object, sizeof log, nullptr, log);
  std::fprintf(stderr, "render: a shader does not build: %s\n", log);
  return false;
}

}  // namespace

GlRenderer::GlRenderer(TextureAtlas& atlas, bool es) : atlas_(atlas), es_(es) {
  meshProgram_ = Compile(MESH_VS, MESH_FS);
  flatProgram_ = Compile(FLAT_VS, FLAT_FS);
  // Returning here leaves ok_ unset, which makes Draw return 0 without touching GL.
  if (!meshProgram_ || !flatProgram_) return;
  meshViewProj_ = glGetUniformLocation(meshProgram_, "uViewProj");
  meshLight_ = glGetUniformLocation(meshProgram_, "uLight");
  flatScreen_ = glGetUniformLocation(flatProgram_, "uScreen");
  flatDepth_ = glGetUniformLocation(flatProgram_, "uDepth");
  flatAtlas_ = glGetUniformLocation(flatProgram_, "uAtlas");

  for (size_t i = 0; i < DrawList::SHAPES; ++i) {
    // The loop index serves both as the MeshShape value and as the position in meshes_, and
    // DrawMeshes uses the same index for the draw list's instance lists. The three orders have to
    // stay equal.
    const SolidMesh solid = MakeSolidMesh(static_cast<MeshShape>(i));
    BuildMesh(meshes_[i], solid.vertices, solid.indices);
  }

  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glGenBuffers(1, &quadEbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  // The element buffer binding is stored in the vertex array, so later code gets the indices back
  // by binding quadVao_ alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, u)));
  glEnableVertexAttribArray(2);
  // Colours are bytes, normalised on the way in, so that 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                        reinterpret_cast<void*>(offsetof(Vertex2D, r)));
  glBindVertexArray(0);

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
  // Reserves storage for the full-size level and each smaller one without filling it; UploadAtlas
  // supplies the pixels.
  for (int level = 0; level <= MIP_LEVELS; ++level)
    glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, TextureAtlas::SIZE >> level, TextureAtlas::SIZE >> level,
                 TextureAtlas::LAYERS, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The chain stops before 1 x 1. Without this limit GL would count the texture as incomplete and
  // sampling would not give its pixels.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, MIP_LEVELS);
  ok_ = true;
}

// GL ignores zero names and null fences in these calls, so this also works after a constructor
// that returned early.
GlRenderer::~GlRenderer() {
  for (void* f : fences_) glDeleteSync(static_cast<GLsync>(f));
  for (Mesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    glDeleteBuffers(1, &m.instances);
  }
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteBuffers(1, &quadVbo_);
  glDeleteBuffers(1, &quadEbo_);
  glDeleteTextures(1, &texture_);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(flatProgram_);
}

// Returns the linked program, or 0 when a stage or the link fails. If the vertex shader fails, the
// fragment shader's log is not printed, because the check stops at the first failure.
unsigned GlRenderer::Compile(const char* vertex, const char* fragment) {
  const std::string vs = Source(es_, vertex), fs = Source(es_, fragment);
  const char* vp = vs.c_str();
  const char* fp = fs.c_str();
  const GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
  glShaderSource(v, 1, &vp, nullptr);
  glCompileShader(v);
  glShaderSource(f, 1, &fp, nullptr);
  glCompileShader(f);
  const bool built = Check(v, false) && Check(f, false);
  const GLuint prog = glCreateProgram();
  glAttachShader(prog, v);
  glAttachShader(prog, f);
  glLinkProgram(prog);
  // A shader attached to a program is only marked for deletion here; GL frees it along with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  if (!built || !Check(prog, true)) {
    glDeleteProgram(prog);
    return 0;
  }
  return prog;
}

// Vertices are interleaved as three floats of position and three of normal, six to a vertex.
// Attributes 0 and 1 advance by vertex, 2 to 6 by instance, matching the locations in the mesh
// vertex shader.
void GlRenderer::BuildMesh(Mesh& m, const std::vector<float>& vertices, const std::vector<uint32_t>& indices) {
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ebo);
  glGenBuffers(1, &m.instances);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // An attribute pointer remembers the array buffer bound when it is set, so the instance buffer
  // must be bound before the calls below. It has no data yet; DrawMeshes fills the same buffer for
  // each draw.
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  for (int i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(static_cast<GLuint>(2 + i));
    // A mat4 attribute takes four locations, one for each column of 16 bytes. Column 2, for
    // example, is location 4 and starts 32 bytes into the model matrix.
    glVertexAttribPointer(
        static_cast<GLuint>(2 + i), 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
        reinterpret_cast<void*>(offsetof(MeshInstance, model) + sizeof(glm::vec4) * static_cast<size_t>(i)));
    glVertexAttribDivisor(static_cast<GLuint>(2 + i), 1);
  }
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<void*>(offsetof(MeshInstance, color)));
  glVertexAttribDivisor(6, 1);
  glBindVertexArray(0);
  m.indexCount = static_cast<int>(indices.size());
}

void GlRenderer::UploadAtlas() {
  // With three smaller levels, say, a block is 8 pixels, and a change from x = 13 to 21 grows to 8
  // to 24. Its width of 16 then halves evenly to 8, 4 and 2. This relies on the atlas side being a
  // multiple of the block.
  constexpr int BLOCK = 1 << MIP_LEVELS, SIZE = TextureAtlas::SIZE;
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int l = 0; l < TextureAtlas::LAYERS; ++l) {
    TextureAtlas::Box b = atlas_.TakeChanged(l);
    if (b.empty()) continue;
    // Only what changed goes up (a new glyph, not the layer), in whole blocks of the smallest level's
    // pixels, so that the smaller levels are worked out from the box alone.
    b = {b.x0 & ~(BLOCK - 1), b.y0 & ~(BLOCK - 1), std::min(SIZE, (b.x1 + BLOCK - 1) & ~(BLOCK - 1)),
         std::min(SIZE, (b.y1 + BLOCK - 1) & ~(BLOCK - 1))};
    int w = b.x1 - b.x0, h = b.y1 - b.y0, stride = SIZE;
    const uint8_t* from = atlas_.Pixels(l) + (static_cast<size_t>(b.y0) * SIZE + static_cast<size_t>(b.x0)) * 4;
    // The box is read straight out of the full layer, whose rows are SIZE pixels apart. The
    // setting goes back to 0 afterwards because the halved levels are tightly packed.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, SIZE);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, b.x0, b.y0, l, w, h, 1, GL_RGBA, GL_UNSIGNED_BYTE, from);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Each smaller level averages 2 x 2 pixels of the one above (the pictures are premultiplied).
    for (int level = 1; level <= MIP_LEVELS; ++level) {
      std::vector<uint8_t>& half = mipScratch_[level - 1];
      w /= 2;
      h /= 2;
      half.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const uint8_t* p =
              from + (static_cast<size_t>(2 * y) * static_cast<size_t>(stride) + static_cast<size_t>(2 * x)) * 4;
          const uint8_t* q = p + static_cast<size_t>(stride) * 4;
          uint8_t* out = half.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
          // Adding 2 rounds to the nearest value: 10, 10, 11 and 11 sum to 42, and 44 / 4 gives 11
          // instead of 10. Four times 255 still gives 255, so the byte cannot overflow.
          for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>((p[c] + p[4 + c] + q[c] + q[4 + c] + 2) / 4);
        }
      glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, b.x0 >> level, b.y0 >> level, l, w, h, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                      half.data());
      // The next level is averaged from this one. Each level has its own scratch buffer, so
      // resizing the next one does not disturb the pixels being read.
      from = half.data();
      stride = w;
    }
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// The fences form a ring indexed by the frame number. With two frames in flight, frame 5 looks at
// slot 1, which frame 3 filled, so the CPU never runs further ahead than the ring is long. A slot
// not yet used is null and needs no wait.
void GlRenderer::WaitForFrameSlot() {
#ifndef __EMSCRIPTEN__  // WebGL cannot block on a fence; the browser paces the frames itself
  const auto fence = static_cast<GLsync>(fences_[frame_ % FRAMES_IN_FLIGHT]);
  if (!fence) return;
  // The wait takes a finite time: a second at a time, until the frame is drawn or the wait fails (a
  // lost context).
  constexpr GLuint64 SECOND = 1'000'000'000;
  // The flush bit sends the fence to the GPU if it is still queued; without it the wait might
  // never end.
  while (glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, SECOND) == GL_TIMEOUT_EXPIRED) {
  }
  glDeleteSync(fence);
  // Cleared so that the destructor does not delete the same fence again.
  fences_[frame_ % FRAMES_IN_FLIGHT] = nullptr;
#endif
}

// Must follow the frame's last draw call, and WaitForFrameSlot must have emptied the slot first,
// or the old fence would be overwritten and leak.
void GlRenderer::FenceFrame() {
#ifndef __EMSCRIPTEN__
  fences_[frame_ % FRAMES_IN_FLIGHT] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
  ++frame_;
}

// Returns the number of draw calls made. The viewport is where the picture sits inside the
// drawable.
int GlRenderer::Draw(const DrawList& list, const Viewport& vp, int drawableWidth, int drawableHeight) {
  if (!ok_) return 0;
  WaitForFrameSlot();
  // The bars of the letterbox, then the picture's own background.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawableWidth, drawableHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glViewport(vp.x, vp.y, vp.width, vp.height);
  glScissor(vp.x, vp.y, vp.width, vp.height);
  // glClear ignores the viewport but obeys the scissor, so the scissor is off while the bars are
  // cleared and on to keep the second clear inside the picture.
  glEnable(GL_SCISSOR_TEST);
  const Color& bg = list.clearColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  UploadAtlas();
  UploadQuads(list);
  // The background goes behind the opaque solids, drawn only where none covers the picture; the
  // see-through solids blend over both.
  int calls = DrawMeshes(list, false);
  if (list.backgroundQuads > 0) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // Depth 1.0 equals the cleared depth, so GL_LEQUAL passes where no solid was drawn and fails
    // behind nearer ones. GL_LESS would reject the whole background.
    calls += DrawQuads(0, list.backgroundQuads, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
  }
  calls += DrawMeshes(list, true);
  // Four vertices make a quad. These are drawn with the depth test off, so they cover the solids
  // in list order.
  calls += DrawQuads(list.backgroundQuads, list.quads.size() / 4, 0.0f);
  glDisable(GL_SCISSOR_TEST);
  FenceFrame();
  return calls;
}

int GlRenderer::DrawMeshes(const DrawList& list, bool transparent) {
  if (!list.has3D) return 0;
  const auto& lists = transparent ? list.transparent : list.opaque;
  int calls = 0;
  glUseProgram(meshProgram_);
  glUniformMatrix4fv(meshViewProj_, 1, GL_FALSE, &list.viewProjection[0][0]);
  glUniform3f(meshLight_, list.lightDirection.x, list.lightDirection.y, list.lightDirection.z);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // See-through solids are tested against the opaque ones but write no depth, so they do not hide
  // one another.
  glDepthMask(transparent ? GL_FALSE : GL_TRUE);
  // Opaque solids write their colour as it is; blending them would read every pixel back for nothing.
  if (transparent) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  // The solids are closed, so the faces turned away from the camera are left out before they are
  // filled (half the triangles). Every mesh winds its outer faces counter-clockwise; a view that
  // mirrors (this engine's cameras look down +z, as a left-handed world does) shows them clockwise,
  // and so does a mirrored instance, once more.
  const bool viewMirrors = glm::determinant(glm::mat3(list.viewProjection)) > 0;
  glCullFace(GL_BACK);
  for (size_t s = 0; s < DrawList::SHAPES; ++s) {
    const auto& inst = lists[s];
    if (inst.empty()) continue;
    const size_t mirrored = static_cast<size_t>(std::count_if(
        inst.begin(), inst.end(), [](const MeshInstance& i) { return glm::determinant(glm::mat3(i.model)) < 0; }));
    if (mirrored == 0 || mirrored == inst.size()) {
      glEnable(GL_CULL_FACE);
      // Two mirrorings cancel out: a mirroring view with plain instances gives clockwise fronts,
      // while with mirrored instances it gives counter-clockwise ones again.
      glFrontFace(viewMirrors != (mirrored > 0) ? GL_CW : GL_CCW);
    } else {
      glDisable(GL_CULL_FACE);  // both kinds in one call: every face is drawn
    }
    Mesh& m = meshes_[s];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    // Replaces the whole store, so a shape found in both the opaque and the transparent list can
    // use this buffer twice in a frame; the earlier draw keeps its own data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(MeshInstance)), inst.data(),
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(inst.size()));
    ++calls;
  }
  // The depth mask must be on again before the next frame, because glClear leaves the depth buffer
  // alone while it is off.
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  return calls;
}

void GlRenderer::UploadQuads(const DrawList& list) {
  if (list.quads.empty()) return;
  const size_t quads = list.quads.size() / 4;
  glBindVertexArray(quadVao_);
  if (quads > quadCapacity_) {
    // Growth at least doubles: with room for 100, a list of 130 makes room for 200 and a list of
    // 500 for 500. The indices depend on the quad's number alone, so they are rebuilt just when
    // the room grows.
    quadCapacity_ = std::max(quads, quadCapacity_ * 2);
    std::vector<uint32_t> idx;
    idx.reserve(quadCapacity_ * 6);
    // Quad 1, for example, becomes the triangles 4, 5, 6 and 4, 6, 7, so a quad's corners must be
    // listed in order around its edge.
    for (uint32_t q = 0; q < quadCapacity_; ++q)
      idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.quads.size() * sizeof(Vertex2D)), list.quads.data(),
               GL_STREAM_DRAW);
  glBindVertexArray(0);
}

// Draws the quads from first up to but not including end, out of what UploadQuads stored, and
// returns the calls made: 0 for an empty range, otherwise 1. The depth test is left to the caller.
int GlRenderer::DrawQuads(size_t first, size_t end, float depth) {
  if (end <= first) return 0;
  glBindVertexArray(quadVao_);
  glUseProgram(flatProgram_);
  glUniform2f(flatScreen_, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  glUniform1f(flatDepth_, depth);
  glUniform1i(flatAtlas_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The last argument is a byte offset into the index buffer: starting at quad 10 skips 60 indices
  // of 4 bytes, 240 in all.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
  glBindVertexArray(0);
  return 1;
}

// Reads from whichever framebuffer is bound for reading and returns tightly packed RGBA rows, top
// row first.
std::vector<uint8_t> GlRenderer::ReadPixels(const Viewport& vp) const {
  std::vector<uint8_t> rows(static_cast<size_t>(vp.width) * vp.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(vp.x, vp.y, vp.width, vp.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads bottom up; a picture file runs top down.
  std::vector<uint8_t> out(rows.size());
  const size_t stride = static_cast<size_t>(vp.width) * 4;
  for (int y = 0; y < vp.height; ++y)
    std::copy_n(rows.data() + static_cast<size_t>(vp.height - 1 - y) * stride, stride,
                out.data() + static_cast<size_t>(y) * stride);
  // Opaque solids write their alpha unblended, so the framebuffer's alpha may be below full; the
  // returned picture is made solid.
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}
