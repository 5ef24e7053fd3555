// Lanczos3 resampling, one output row at a time: the source rows it needs (kept as floats in a
// small ring) are combined down the columns, then the result is resampled along the row. No
// full-size intermediate image exists.
#include "screenshot/lanczos_resize.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// out[i] = Σ w[j] · rows[j][i], held to 0–255, over n floats (a multiple of 4); the sums stay in
// registers across the taps, 32 lanes side by side.
VZ_WIDE_CLONES void weighted_rows(float* __restrict out, const Px* const* rows, const float* w,
                                  std::uint32_t count, std::size_t n) {
  using pixel::F8;
  const F8 lo = {0, 0, 0, 0, 0, 0, 0, 0};
  const F8 hi = {255, 255, 255, 255, 255, 255, 255, 255};
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    F8 a0 = lo, a1 = lo, a2 = lo, a3 = lo;
    for (std::uint32_t j = 0; j < count; ++j) {
      const float wj = w[j];
      const F8 w8 = {wj, wj, wj, wj, wj, wj, wj, wj};
      const float* r = reinterpret_cast<const float*>(rows[j]) + i;
      F8 x0, x1, x2, x3;
      std::memcpy(&x0, r, 32);
      std::memcpy(&x1, r + 8, 32);
      std::memcpy(&x2, r + 16, 32);
      std::memcpy(&x3, r + 24, 32);
      a0 += w8 * x0;
      a1 += w8 * x1;
      a2 += w8 * x2;
      a3 += w8 * x3;
    }
    a0 = a0 < lo ? lo : a0;
    a1 = a1 < lo ? lo : a1;
    a2 = a2 < lo ? lo : a2;
    a3 = a3 < lo ? lo : a3;
    a0 = a0 > hi ? hi : a0;
    a1 = a1 > hi ? hi : a1;
    a2 = a2 > hi ? hi : a2;
    a3 = a3 > hi ? hi : a3;
    std::memcpy(out + i, &a0, 32);
    std::memcpy(out + i + 8, &a1, 32);
    std::memcpy(out + i + 16, &a2, 32);
    std::memcpy(out + i + 24, &a3, 32);
  }
  for (; i < n; ++i) {
    float a = 0.0f;
    for (std::uint32_t j = 0; j < count; ++j)
      a += w[j] * reinterpret_cast<const float*>(rows[j])[i];
    out[i] = a < 0.0f ? 0.0f : (a > 255.0f ? 255.0f : a);
  }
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
    std::uint32_t across_taps = 1;
    for (std::uint32_t c : across.count) across_taps = std::max(across_taps, c);

    std::vector<Px> ring(std::size_t{ring_rows} * image.width);
    // Zero pixels past the end let every output read its widest tap count.
    std::vector<Px> column_pass(std::size_t{image.width} + across_taps, Px{0, 0, 0, 0});
    std::vector<const Px*> rows(ring_rows);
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
      for (std::uint32_t j = 0; j < count; ++j) {
        rows[j] = &ring[std::size_t{(first + j) % ring_rows} * image.width];
      }
      weighted_rows(reinterpret_cast<float*>(column_pass.data()), rows.data(), w, count,
                    std::size_t{image.width} * 4);

      // Four outputs at a time, so their sums do not wait on one another; every output runs
      // over the widest tap count (weights past its own count are zero, and the row is padded).
      std::uint8_t* dst = out.row(oy);
      std::uint32_t o = 0;
      for (; o + 4 <= width; o += 4) {
        const float* w0 = &across.weights[std::size_t{o} * across.stride];
        const float* w1 = w0 + across.stride;
        const float* w2 = w1 + across.stride;
        const float* w3 = w2 + across.stride;
        const Px* s0 = &column_pass[across.first[o]];
        const Px* s1 = &column_pass[across.first[o + 1]];
        const Px* s2 = &column_pass[across.first[o + 2]];
        const Px* s3 = &column_pass[across.first[o + 3]];
        Px a0 = {0, 0, 0, 0}, a1 = a0, a2 = a0, a3 = a0;
        for (std::uint32_t j = 0; j < across_taps; ++j) {
          a0 += pixel::splat(w0[j]) * s0[j];
          a1 += pixel::splat(w1[j]) * s1[j];
          a2 += pixel::splat(w2[j]) * s2[j];
          a3 += pixel::splat(w3[j]) * s3[j];
        }
        pixel::store(dst + 4 * o, a0);
        pixel::store(dst + 4 * (o + 1), a1);
        pixel::store(dst + 4 * (o + 2), a2);
        pixel::store(dst + 4 * (o + 3), a3);
      }
      for (; o < width; ++o) {
        const float* wo = &across.weights[std::size_t{o} * across.stride];
        const Px* src = &column_pass[across.first[o]];
        Px sum = {0, 0, 0, 0};
        for (std::uint32_t j = 0; j < across.count[o]; ++j) sum += pixel::splat(wo[j]) * src[j];
        pixel::store(dst + 4 * o, sum);
      }
    }
  } catch (const std::bad_alloc&) {
    return fail("out of memory while resizing");
  }
  return out;
}

}  // namespace vz
