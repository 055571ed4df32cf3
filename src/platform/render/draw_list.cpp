/*
 * Resets a frame's list while its vectors keep their storage for the next one, and counts draw
 * calls from the lists in use.
 */
#include "platform/render/draw_list.h"

void DrawList::Clear() {
  clearColor = Color::Black();
  has3D = false;
  for (auto& v : opaque) v.clear();
  for (auto& v : transparent) v.clear();
  quads.clear();
  backgroundQuads = 0;
}

int DrawList::DrawCalls() const {
  const size_t all = quads.size() / 4;
  // With 3 quads that are all background, only the first term counts.
  int n = (backgroundQuads > 0 ? 1 : 0) + (all > backgroundQuads ? 1 : 0);
  for (size_t i = 0; i < SHAPES; ++i) n += (opaque[i].empty() ? 0 : 1) + (transparent[i].empty() ? 0 : 1);
  return n;
}
