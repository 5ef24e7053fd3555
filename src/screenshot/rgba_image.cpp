// RGBA buffer creation, paste and channel drop.
#include "screenshot/rgba_image.h"

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace vz {

std::uint64_t image_bytes(std::uint64_t width, std::uint64_t height, std::uint64_t channels) {
  std::uint64_t pixels = 0;
  std::uint64_t bytes = 0;
  if (__builtin_mul_overflow(width, height, &pixels) ||
      __builtin_mul_overflow(pixels, channels, &bytes)) {
    return 0;
  }
  return bytes;
}

Result<RgbaImage> RgbaImage::create(std::uint32_t width, std::uint32_t height) {
  const std::uint64_t bytes = image_bytes(width, height, 4);
  if (bytes == 0 && width != 0 && height != 0) return fail("image size overflows");
  if (bytes > std::numeric_limits<std::size_t>::max() / 2) return fail("image too large");
  RgbaImage image;
  image.width = width;
  image.height = height;
  try {
    image.pixels.assign(static_cast<std::size_t>(bytes), 0);
  } catch (const std::bad_alloc&) {
    return fail("out of memory for a " + std::to_string(width) + "x" + std::to_string(height) +
                " image");
  } catch (const std::length_error&) {
    return fail("image too large");
  }
  return image;
}

bool RgbaImage::consistent() const { return pixels.size() == image_bytes(width, height, 4); }

bool paste(RgbaImage& target, const RgbaImage& part, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || x + std::int64_t{part.width} > std::int64_t{target.width} ||
      y + std::int64_t{part.height} > std::int64_t{target.height}) {
    return false;
  }
  const std::size_t bytes = part.stride();
  for (std::uint32_t r = 0; r < part.height; ++r) {
    std::memcpy(target.row(static_cast<std::uint32_t>(y) + r) + static_cast<std::size_t>(x) * 4,
                part.row(r), bytes);
  }
  return true;
}

std::string rgba_to_rgb(const RgbaImage& image) {
  const std::size_t count = std::size_t{image.width} * image.height;
  std::string rgb(count * 3, '\0');
  const std::uint8_t* in = image.pixels.data();
  char* out = rgb.data();
  for (std::size_t i = 0; i < count; ++i) {
    out[3 * i] = static_cast<char>(in[4 * i]);
    out[3 * i + 1] = static_cast<char>(in[4 * i + 1]);
    out[3 * i + 2] = static_cast<char>(in[4 * i + 2]);
  }
  return rgb;
}

}  // namespace vz
