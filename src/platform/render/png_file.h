// PNG files of RGBA pixels (8-bit colour with alpha, no interlace), with zlib's deflate: the
// screenshots the game writes, and reading them back to check what they show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// rgba: width x height pixels, top row first. False with a message when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error);

struct PngImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
  // The pixel at x, y (y counted from the top), as four bytes.
  const uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};
// Reads an 8-bit RGBA PNG (any row filters); false with a message for anything else.
bool ReadPng(const std::string& path, PngImage& out, std::string* error);
