// A shot the window probe wrote (shot=FILE, a 32-bit BMP), read back.
#pragma once
#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>
#include "lib/file_bytes.h"

// The pixels 0xRRGGBB of a 32-bit BMP the probe wrote, top row first.
struct Bmp {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
  uint32_t At(int x, int y) const { return Pixels[(size_t)y * Width + x]; }
};

// An empty Bmp when the file is missing or not such a BMP.
inline Bmp ReadBmp(const std::string& path) {
  Bmp b;
  std::vector<uint8_t> f;
  if (!ReadFileBytes(path, f) || f.size() < 54 || f[0] != 'B' || f[1] != 'M') return b;
  int32_t offset, width, height;
  memcpy(&offset, &f[10], 4);
  memcpy(&width, &f[18], 4);
  memcpy(&height, &f[22], 4);
  bool topDown = height < 0;
  height = topDown ? -height : height;
  if (f[28] != 32 || width <= 0 || (uint64_t)offset + 4ull * width * height > f.size()) return b;
  b.Width = width;
  b.Height = height;
  for (int y = 0; y < height; y++) {
    const uint8_t* row = &f[offset + 4 * width * (topDown ? y : height - 1 - y)];
    for (int x = 0; x < width; x++, row += 4) b.Pixels.push_back(row[2] << 16 | row[1] << 8 | row[0]);
  }
  return b;
}
