/*
 * Builds the whole PNG in memory and writes it in one go, so a refused picture or a failed
 * compression touches no file. Rows are gathered with a filter byte each, deflated as one stream,
 * wrapped in chunks and appended after the signature.
 */
#include "platform/render/png_writer.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
void Be32(std::vector<uint8_t>& out, uint32_t v) {
  // Most significant byte first, as PNG wants: 640 becomes 0, 0, 2, 128.
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts the data alone, but the checksum covers type and data, so start is taken after
// the length is written. Empty data gives length 0 and a checksum of the four type letters.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Be32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Be32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return fail("no picture to write");
  // Each row starts with its filter type; 0 (none) keeps the encoder small.
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgba.begin() + static_cast<long>(stride * y), rgba.begin() + static_cast<long>(stride * (y + 1)));
  }
  // The worst-case size, so the buffer cannot be too small; compress2 lowers packedSize to the
  // bytes used.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return fail("compression failed");
  packed.resize(packedSize);

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Be32(header, static_cast<uint32_t>(width));
  Be32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", packed);
  Chunk(file, "IEND", {});

  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) return fail("cannot open " + path + ": " + std::strerror(errno));
  if (std::fwrite(file.data(), 1, file.size(), f.get()) != file.size()) return fail("cannot write " + path);
  // Buffered bytes may only reach the disk at the close, so its result counts too; release keeps
  // the unique_ptr from closing twice.
  if (std::fclose(f.release()) != 0) return fail("cannot write " + path);
  return true;
}
