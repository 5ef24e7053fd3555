// Separable Gaussian blur in place. Each source row is blurred horizontally into a ring of float
// rows just before the vertical pass first needs it; an output row is written only after every
// row it depends on has entered the ring, so the blur can overwrite its own input.
#include "screenshot/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "screenshot/pixel_math.h"

namespace vz {
namespace {

using pixel::Px;

constexpr std::uint32_t kBlockRows = 16;

using pixel::F8;

// dst[i] += w · (a[i] + b[i]) over n floats (a multiple of 4), eight at a time: the inner step of
// both passes.
VZ_WIDE_CLONES void add_pair(float* __restrict dst, const float* a, const float* b, float w,
                             std::size_t n) {
  const F8 w8 = {w, w, w, w, w, w, w, w};
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    F8 d, x, y;
    std::memcpy(&d, dst + i, sizeof d);
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    d += w8 * (x + y);
    std::memcpy(dst + i, &d, sizeof d);
  }
  for (; i < n; ++i) dst[i] += w * (a[i] + b[i]);
}

float* floats(Px* p) { return reinterpret_cast<float*>(p); }
const float* floats(const Px* p) { return reinterpret_cast<const float*>(p); }
constexpr std::uint32_t kStripPixels = 64;

}  // namespace

std::uint32_t gaussian_kernel_size(float sigma) {
  const double raw = 2.0 * ((static_cast<double>(sigma) - 0.8) / 0.3 + 1.0) + 1.0;
  auto size = raw > 3.0 ? static_cast<std::uint32_t>(raw) : 3u;
  if (size % 2 == 0) size += 1;
  return size;
}

std::vector<float> gaussian_kernel(float sigma) {
  const std::uint32_t size = gaussian_kernel_size(sigma);
  const auto radius = static_cast<std::int64_t>(size / 2);
  std::vector<double> w(size);
  double sum = 0.0;
  for (std::int64_t i = -radius; i <= radius; ++i) {
    const double v = std::exp(-static_cast<double>(i * i) / (2.0 * sigma * sigma));
    w[static_cast<std::size_t>(i + radius)] = v;
    sum += v;
  }
  std::vector<float> out(size);
  for (std::uint32_t i = 0; i < size; ++i) out[i] = static_cast<float>(w[i] / sum);
  return out;
}

bool gaussian_blur_rect(RgbaImage& image, std::uint32_t x0, std::uint32_t y0, std::uint32_t width,
                        std::uint32_t height, float sigma) {
  if (width == 0 || height == 0) return true;
  const std::vector<float> kernel = gaussian_kernel(sigma);
  const auto radius = static_cast<std::uint32_t>(kernel.size() / 2);
  const float* half = kernel.data() + radius;  // half[k] is the weight at distance k

  try {
    // Output rows are made in blocks: the ring holds every row a block needs, and the vertical
    // pass walks it in column strips small enough to stay in cache across the block's rows.
    const std::uint32_t ring_rows = std::min<std::uint32_t>(2 * radius + kBlockRows, height);
    std::vector<Px> padded(std::size_t{width} + 2 * radius);
    std::vector<Px> ring(std::size_t{ring_rows} * width);
    std::vector<Px> acc(kStripPixels);
    std::uint32_t next_row = 0;

    // Horizontal pass of rectangle row r into its ring slot.
    auto blur_row = [&](std::uint32_t r) {
      const std::uint8_t* in = image.row(y0 + r) + std::size_t{x0} * 4;
      for (std::uint32_t i = 0; i < width; ++i) padded[radius + i] = pixel::load(in + 4 * i);
      std::fill(padded.begin(), padded.begin() + radius, padded[radius]);
      std::fill(padded.end() - radius, padded.end(), padded[radius + width - 1]);
      Px* dst = &ring[std::size_t{r % ring_rows} * width];
      const Px* p = padded.data() + radius;
      const Px w0 = pixel::splat(half[0]);
      for (std::uint32_t i = 0; i < width; ++i) dst[i] = w0 * p[i];
      // Tap by tap over the whole row: independent lanes, no chain of dependent additions.
      for (std::ptrdiff_t k = 1; k <= static_cast<std::ptrdiff_t>(radius); ++k) {
        add_pair(floats(dst), floats(p - k), floats(p + k), half[k], std::size_t{width} * 4);
      }
    };
    auto ring_row = [&](std::int64_t r) {
      const auto clamped = static_cast<std::uint32_t>(std::clamp<std::int64_t>(r, 0, height - 1));
      return &ring[std::size_t{clamped % ring_rows} * width];
    };

    for (std::uint32_t block = 0; block < height; block += kBlockRows) {
      const std::uint32_t block_end = std::min(height, block + kBlockRows);
      const std::uint32_t last_needed = std::min<std::uint32_t>(height - 1, block_end - 1 + radius);
      while (next_row <= last_needed) blur_row(next_row++);
      for (std::uint32_t s0 = 0; s0 < width; s0 += kStripPixels) {
        const std::uint32_t n = std::min(kStripPixels, width - s0);
        for (std::uint32_t y = block; y < block_end; ++y) {
          const Px* centre = ring_row(y) + s0;
          const Px w0 = pixel::splat(half[0]);
          for (std::uint32_t i = 0; i < n; ++i) acc[i] = w0 * centre[i];
          for (std::uint32_t k = 1; k <= radius; ++k) {
            add_pair(floats(acc.data()), floats(ring_row(std::int64_t{y} - k) + s0),
                     floats(ring_row(std::int64_t{y} + k) + s0), half[k], std::size_t{n} * 4);
          }
          std::uint8_t* out = image.row(y0 + y) + (std::size_t{x0} + s0) * 4;
          for (std::uint32_t i = 0; i < n; ++i) pixel::store(out + 4 * i, acc[i]);
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace vz
