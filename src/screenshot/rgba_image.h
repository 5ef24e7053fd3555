// The 8-bit RGBA buffer every step of a shot works on, and the plain operations on it: creation
// with checked sizes, crop, paste and the drop of the alpha channel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace vz {

struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Rows top to bottom, pixels left to right, bytes R, G, B, A.
  std::vector<std::uint8_t> pixels;

  // Transparent black of the given size. Fails when the byte count does not fit in memory.
  static Result<RgbaImage> create(std::uint32_t width, std::uint32_t height);

  std::size_t stride() const { return std::size_t{width} * 4; }
  std::uint8_t* row(std::uint32_t y) { return pixels.data() + y * stride(); }
  const std::uint8_t* row(std::uint32_t y) const { return pixels.data() + y * stride(); }
  bool consistent() const;
};

// The byte count of a width × height × channels buffer in 64-bit arithmetic; 0 on overflow.
std::uint64_t image_bytes(std::uint64_t width, std::uint64_t height, std::uint64_t channels);

// Pastes `part` with its top-left corner at (x, y); false (and nothing changed) when it does
// not fit inside `target`.
bool paste(RgbaImage& target, const RgbaImage& part, std::int64_t x, std::int64_t y);

// R, G, B of every pixel, alpha dropped without blending.
std::string rgba_to_rgb(const RgbaImage& image);

}  // namespace vz
