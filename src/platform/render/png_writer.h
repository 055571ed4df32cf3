// Writes RGBA pixels as a PNG file (8-bit colour with alpha, no interlace), with zlib's deflate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// rgba: width x height pixels, top row first. False with a message when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error);
