/*
 * Writes and reads PNG files of 8-bit RGBA pixels, with zlib doing the compression. Writing builds
 * the whole file in memory, chunk by chunk, before opening the target. Reading goes the other way:
 * it walks the chunks, joins the packed data, unpacks it and undoes each row's filter from the top
 * down. Both report failure by returning false, with the reason in error if the caller passed one.
 */
#include "platform/render/png_file.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace {
// PNG numbers have their high byte first: 258 is written as 0, 0, 1, 2.
void Be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The checksum covers the type and the data but not the length, so start is taken after the length
// is written. The type must have four characters.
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
  // Ensures that the row copies below stay inside rgba.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
    return fail("no picture to write");
  // Each row starts with its filter type; 0 (none) keeps the encoder small.
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgba.begin() + static_cast<long>(stride * y),
               rgba.begin() + static_cast<long>(stride * (y + 1)));
  }
  // compressBound is the worst case, so data that does not compress still fits; compress2 then
  // sets packedSize to the size used.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    return fail("compression failed");
  packed.resize(packedSize);

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Be32(header, static_cast<uint32_t>(width));
  Be32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", packed);
  Chunk(file, "IEND", {});

  // Closes the file on the early returns below.
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) return fail("cannot open " + path + ": " + std::strerror(errno));
  if (std::fwrite(file.data(), 1, file.size(), f.get()) != file.size()) return fail("cannot write " + path);
  // Buffered bytes may reach the disk only on closing, so a full disk can show up here. release()
  // keeps the pointer from closing the file a second time.
  if (std::fclose(f.release()) != 0) return fail("cannot write " + path);
  return true;
}

namespace {
uint32_t ReadBe32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
// Picks the neighbour nearest to a + b - c. With a 10, b 20 and c 12 that is 18, so b wins. Ties
// go to a, then b; the format fixes this order, and another one would garble the rows.
uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}
}  // namespace

bool ReadPng(const std::string& path, PngImage& out, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = path + ": " + what;
    return false;
  };
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // A file that could not be opened reads as empty and fails here.
  if (file.size() < 8 || std::memcmp(file.data(), SIGNATURE, 8) != 0) return fail("not a PNG file");
  std::vector<uint8_t> packed;
  int w = 0, h = 0;
  // Twelve bytes are a chunk's length, type and checksum, the least that can follow; a shorter
  // tail is ignored.
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t len = ReadBe32(&file[at]);
    if (at + 12 + len > file.size()) return fail("a chunk runs past the end");
    const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const uint8_t* data = &file[at + 8];
    if (type == "IHDR") {
      if (len < 13 || data[8] != 8 || data[9] != 6 || data[12] != 0)
        return fail("only 8-bit RGBA without interlace is read");
      w = static_cast<int>(ReadBe32(data));
      h = static_cast<int>(ReadBe32(data + 4));
    } else if (type == "IDAT") {
      // The packed data may be spread over several chunks; they form one zlib stream and are
      // joined in file order.
      packed.insert(packed.end(), data, data + len);
    }
    at += 12 + len;
  }
  // Also catches a missing header, which leaves zeros, and sizes too big for an int, which turn
  // negative. The upper limit bounds the buffer below to about 1 GiB.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return fail("no picture size");
  const size_t stride = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> raw((stride + 1) * static_cast<size_t>(h));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  // Data that unpacks to fewer bytes than the size calls for is refused as well.
  if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size())
    return fail("the pixel data does not unpack");
  out.width = w;
  out.height = h;
  out.rgba.assign(stride * static_cast<size_t>(h), 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t filter = raw[static_cast<size_t>(y) * (stride + 1)];
    const uint8_t* src = &raw[static_cast<size_t>(y) * (stride + 1) + 1];
    uint8_t* row = &out.rgba[static_cast<size_t>(y) * stride];
    const uint8_t* up = y > 0 ? row - stride : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      // The neighbours are the same channel one pixel to the left, above, and above left, taken
      // from bytes already rebuilt; outside the picture they count as 0. Rows and bytes must
      // therefore be done in order.
      const int a = i >= 4 ? row[i - 4] : 0, b = up ? up[i] : 0, c = (up && i >= 4) ? up[i - 4] : 0;
      int v = src[i];
      switch (filter) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) / 2; break;
        case 4: v += Paeth(a, b, c); break;
        // The picture already has its size and earlier rows by now, so the return value, not the
        // picture, tells whether reading worked.
        default: return fail("unknown row filter");
      }
      // Filters add modulo 256, so the cast is part of the decoding: 250 plus 10 gives 4.
      row[i] = static_cast<uint8_t>(v);
    }
  }
  return true;
}
