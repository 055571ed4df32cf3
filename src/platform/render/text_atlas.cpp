/*
 * Turns text bytes into code points and code points into white glyph pictures in the atlas. Get
 * looks in the glyph map first; on a miss it takes the font from Font, renders with SDL_ttf, packs
 * the picture and remembers it. Ascent and LineHeight share the same fonts by size. When the glyph
 * layers fill up, Get empties them together with the map and raises a flag, which the caller must
 * collect through TakeReset because regions it already holds are no longer valid.
 */
#include "platform/render/text_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <vector>

struct TextAtlas::Fonts {
  std::string path;
  std::map<int, TTF_Font*> bySize;
  std::map<int, Metrics> metrics;
  ~Fonts() {
    // Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last.
    for (auto& [size, f] : bySize) TTF_CloseFont(f);
    TTF_Quit();
  }
};

TextAtlas::TextAtlas(TextureAtlas& atlas, const std::string& fontPath) : atlas_(atlas) {
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "render: SDL_ttf cannot start (%s); labels are not drawn\n", TTF_GetError());
    return;
  }
  TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 24);
  if (!probe) {
    std::fprintf(stderr, "render: no font at %s (%s); labels are not drawn\n", fontPath.c_str(), TTF_GetError());
    TTF_Quit();
    return;
  }
  // Created only after both TTF_Init and the first open have succeeded, so the TTF_Quit in its
  // destructor pairs with that one start; a null fonts_ means no text at all.
  fonts_ = std::make_unique<Fonts>();
  fonts_->path = fontPath;
  fonts_->bySize[24] = probe;
  fonts_->metrics[24] = {static_cast<float>(TTF_FontAscent(probe)), static_cast<float>(TTF_FontLineSkip(probe))};
}

TextAtlas::~TextAtlas() = default;

int TextAtlas::Clamp(int pixelSize) const { return std::clamp(pixelSize, MIN_SIZE, MAX_SIZE); }

void* TextAtlas::Font(int size) {
  if (!fonts_) return nullptr;
  auto it = fonts_->bySize.find(size);
  if (it != fonts_->bySize.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fonts_->path.c_str(), size);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A failed open is stored as null too, so a size that cannot be opened is not tried again on
  // every call.
  fonts_->bySize[size] = f;
  if (f) fonts_->metrics[size] = {static_cast<float>(TTF_FontAscent(f)), static_cast<float>(TTF_FontLineSkip(f))};
  return f;
}

float TextAtlas::Ascent(int pixelSize) {
  const int size = Clamp(pixelSize);
  return Font(size) ? fonts_->metrics[size].ascent : 0;
}

float TextAtlas::LineHeight(int pixelSize) {
  const int size = Clamp(pixelSize);
  return Font(size) ? fonts_->metrics[size].lineHeight : 0;
}

bool TextAtlas::TakeReset() { return std::exchange(reset_, false); }

const Glyph* TextAtlas::Get(char32_t c, int pixelSize) {
  const int size = Clamp(pixelSize);
  const auto key = std::make_pair(size, c);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  auto* font = static_cast<TTF_Font*>(Font(size));
  if (!font) return nullptr;
  // The key was built before this swap, so a character the font lacks is cached under its own code
  // point with the picture of '?'.
  if (!TTF_GlyphIsProvided32(font, c)) c = U'?';
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return nullptr;
  Glyph g;
  g.advance = static_cast<float>(advance);
  SDL_Surface* raw = c == U' ' ? nullptr : TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
  if (raw) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(raw);
    if (s) {
      auto region = atlas_.Allocate(s->w, s->h, FIRST_LAYER, LAST_LAYER);
      if (!region) {
        // Full: start the glyph layers over; what the next frame shows is packed again.
        atlas_.Reset(FIRST_LAYER, LAST_LAYER);
        // The cached glyphs lie in the emptied layers, so they go too; pointers that Get returned
        // earlier dangle from here on.
        glyphs_.clear();
        reset_ = true;
        region = atlas_.Allocate(s->w, s->h, FIRST_LAYER, LAST_LAYER);
      }
      if (region) {
        std::vector<uint8_t> rgba(static_cast<size_t>(s->w) * s->h * 4);
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
          // Surface rows may be padded, so they are stepped by pitch, while the copy is packed
          // tightly as Write expects.
          const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
          for (int x = 0; x < s->w; ++x) {
            const uint8_t a = row[x * 4 + 3];
            uint8_t* d = &rgba[(static_cast<size_t>(y) * s->w + x) * 4];
            d[0] = d[1] = d[2] = a;  // white, premultiplied
            d[3] = a;
          }
        }
        SDL_UnlockSurface(s);
        atlas_.Write(*region, rgba.data());
        g.region = *region;
      }
      SDL_FreeSurface(s);
    }
  }
  // The rendered picture starts at the pen unless the glyph reaches left of it.
  g.left = static_cast<float>(std::min(minx, 0));
  // A glyph without a picture is cached as well: its region stays 0 wide, but its advance still
  // moves the pen.
  return &(glyphs_[key] = g);
}

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte tell how many bytes follow: 0xC3 is 110 00011, so one. A byte
    // that cannot begin a sequence, such as 0x80, gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the first byte: for C3 A9 it is 0x1F, leaving 3, and (3
    // << 6) | 0x29 is U+00E9.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (n & 0x3F);
    }
    out.push_back(ok ? c : U'\uFFFD');
    // After a broken sequence only its first byte is skipped, so a good character right behind it
    // is still read.
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}
