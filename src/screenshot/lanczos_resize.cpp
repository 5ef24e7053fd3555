// Lanczos3 resampling, one output row at a time: the source rows it needs (kept as floats in a
// small ring) are combined down the columns, then the result is resampled along the row. No
// full-size intermediate image exists.
#include "screenshot/lanczos_resize.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "screenshot/pixel_math.h"

namespace vz {
namespace {

using pixel::Px;

constexpr double kSupport = 3.0;

double sinc(double x) {
  if (x == 0.0) return 1.0;
  const double a = x * M_PI;
  return std::sin(a) / a;
}

double lanczos3(double x) { return std::abs(x) < kSupport ? sinc(x) * sinc(x / kSupport) : 0.0; }

// For every output position: the first source index and the normalised weights of its taps.
struct Taps {
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> count;
  std::vector<float> weights;  // `stride` per output position
  std::uint32_t stride = 0;
};

Taps compute_taps(std::uint32_t in_size, std::uint32_t out_size) {
  Taps taps;
  const double ratio = static_cast<double>(in_size) / out_size;
  const double scale = std::max(ratio, 1.0);
  const double support = kSupport * scale;
  taps.stride = static_cast<std::uint32_t>(std::ceil(support * 2)) + 2;
  taps.first.resize(out_size);
  taps.count.resize(out_size);
  taps.weights.assign(std::size_t{out_size} * taps.stride, 0.0f);
  std::vector<double> w(taps.stride);
  for (std::uint32_t o = 0; o < out_size; ++o) {
    const double center = (o + 0.5) * ratio;
    const auto lo = static_cast<std::int64_t>(std::floor(center - support));
    const auto hi = static_cast<std::int64_t>(std::ceil(center + support));
    const std::int64_t left = std::clamp<std::int64_t>(lo, 0, in_size - 1);
    const std::int64_t right = std::clamp<std::int64_t>(hi, left + 1, in_size);
    const auto n = static_cast<std::uint32_t>(std::min<std::int64_t>(right - left, taps.stride));
    double sum = 0.0;
    for (std::uint32_t j = 0; j < n; ++j) {
      w[j] = lanczos3((static_cast<double>(left + j) + 0.5 - center) / scale);
      sum += w[j];
    }
    taps.first[o] = static_cast<std::uint32_t>(left);
    taps.count[o] = n;
    float* out = &taps.weights[std::size_t{o} * taps.stride];
    for (std::uint32_t j = 0; j < n; ++j)
      out[j] = static_cast<float>(sum != 0.0 ? w[j] / sum : 0.0);
  }
  return taps;
}

}  // namespace

Result<RgbaImage> resize_lanczos3(const RgbaImage& image, std::uint32_t width,
                                  std::uint32_t height) {
  auto created = RgbaImage::create(width, height);
  if (!created) return created;
  RgbaImage out = std::move(created).value();
  if (width == 0 || height == 0 || image.width == 0 || image.height == 0) return out;

  try {
    const Taps across = compute_taps(image.width, width);
    const Taps down = compute_taps(image.height, height);
    std::uint32_t ring_rows = 1;
    for (std::uint32_t c : down.count) ring_rows = std::max(ring_rows, c);

    // Source rows as floats, each converted once, kept while output rows still need them.
    std::vector<Px> ring(std::size_t{ring_rows} * image.width);
    std::vector<Px> column_pass(image.width);
    std::uint32_t next_row = 0;

    for (std::uint32_t oy = 0; oy < height; ++oy) {
      const std::uint32_t first = down.first[oy];
      const std::uint32_t count = down.count[oy];
      for (; next_row < first + count; ++next_row) {
        const std::uint8_t* in = image.row(next_row);
        Px* slot = &ring[std::size_t{next_row % ring_rows} * image.width];
        for (std::uint32_t x = 0; x < image.width; ++x) slot[x] = pixel::load(in + 4 * x);
      }
      // Columns first, then rows, the intermediate held to the byte range: the order and the
      // clamp of the common image libraries, so results agree with theirs at sharp edges.
      const float* w = &down.weights[std::size_t{oy} * down.stride];
      std::fill(column_pass.begin(), column_pass.end(), Px{0, 0, 0, 0});
      for (std::uint32_t j = 0; j < count; ++j) {
        const Px wj = pixel::splat(w[j]);
        const Px* src = &ring[std::size_t{(first + j) % ring_rows} * image.width];
        for (std::uint32_t x = 0; x < image.width; ++x) column_pass[x] += wj * src[x];
      }
      for (Px& v : column_pass) v = pixel::clamp(v);

      std::uint8_t* dst = out.row(oy);
      for (std::uint32_t o = 0; o < width; ++o) {
        const float* wo = &across.weights[std::size_t{o} * across.stride];
        const Px* s = &column_pass[across.first[o]];
        Px sum = {0, 0, 0, 0};
        for (std::uint32_t j = 0; j < across.count[o]; ++j) sum += pixel::splat(wo[j]) * s[j];
        pixel::store(dst + 4 * o, sum);
      }
    }
  } catch (const std::bad_alloc&) {
    return fail("out of memory while resizing");
  }
  return out;
}

}  // namespace vz
