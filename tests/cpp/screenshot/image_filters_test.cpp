// Lanczos3 scaling, the Gaussian blur and the JPEG encoder, checked against direct
// double-precision evaluations of the same filters and against a decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "jpeg_decode.h"
#include "screenshot/gaussian_blur.h"
#include "screenshot/jpeg_encoder.h"
#include "screenshot/lanczos_resize.h"

namespace vz {
namespace {

// Noise has sharp steps everywhere, which makes it a hard input for a filter. The generator's
// sequence is fixed by the C++ standard, so a seed gives the same picture on each run.
RgbaImage noise_image(std::uint32_t w, std::uint32_t h, unsigned seed) {
  RgbaImage image = RgbaImage::create(w, h).value();
  std::mt19937 rng(seed);
  for (auto& b : image.pixels) b = static_cast<std::uint8_t>(rng() & 0xFF);
  return image;
}

// The product of sinc(x) and sinc(x / 3), cut off at a distance of 3. Zero is handled apart
// because the formula would divide 0 by 0 there. The weight can be negative: at x = 1.5 it is 3 ·
// (-1) · 1 / 22.2, about -0.135, which is why results can leave the range 0–255.
double lanczos3(double x) {
  if (std::abs(x) >= 3.0) return 0.0;
  if (x == 0.0) return 1.0;
  const double a = M_PI * x;
  return 3.0 * std::sin(a) * std::sin(a / 3.0) / (a * a);
}

// The resampled value of one output sample along one axis, straight from the definition: every
// source sample weighted by the (widened) kernel at its distance, normalised.
std::vector<double> resample_axis(const std::vector<double>& in, std::uint32_t out_size) {
  const double ratio = static_cast<double>(in.size()) / out_size;
  // Only shrinking widens the kernel. From 40 to 30 samples the ratio and scale are 1.33, so the
  // kernel reaches 4 source samples to each side; from 9 to 27 the ratio is 0.33 but the scale
  // stays 1.
  const double scale = std::max(1.0, ratio);
  std::vector<double> out(out_size);
  for (std::uint32_t o = 0; o < out_size; ++o) {
    // Samples are taken at their centres, hence the halves. For 40 to 30, output 0 sits at 0.5 ·
    // 1.33 = 0.67 in source coordinates.
    const double centre = (o + 0.5) * ratio;
    double sum = 0.0, weights = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i) {
      const double w = lanczos3((i + 0.5 - centre) / scale);
      sum += w * in[i];
      weights += w;
    }
    // Dividing by the weights actually used keeps a flat colour flat, also at the borders, where
    // part of the kernel lies outside the line.
    out[o] = sum / weights;
  }
  return out;
}

// Columns first, the intermediate held to 0–255, then rows: the order and clamp the common image
// libraries use (they differ from an unclamped filter only next to sharp edges).
RgbaImage reference_resize(const RgbaImage& in, std::uint32_t w, std::uint32_t h) {
  // Holds one shrunk or enlarged column for each pair of x and channel, at index 4x + c. The
  // values stay in double precision, so nothing is rounded between the two passes.
  std::vector<std::vector<double>> columns(std::size_t{in.width} * 4);
  for (std::uint32_t x = 0; x < in.width; ++x) {
    for (int c = 0; c < 4; ++c) {
      std::vector<double> line(in.height);
      for (std::uint32_t y = 0; y < in.height; ++y) line[y] = in.row(y)[4 * x + c];
      auto down = resample_axis(line, h);
      for (double& v : down) v = std::clamp(v, 0.0, 255.0);
      columns[std::size_t{x} * 4 + c] = std::move(down);
    }
  }
  RgbaImage out = RgbaImage::create(w, h).value();
  for (std::uint32_t y = 0; y < h; ++y) {
    for (int c = 0; c < 4; ++c) {
      std::vector<double> row(in.width);
      for (std::uint32_t x = 0; x < in.width; ++x) row[x] = columns[std::size_t{x} * 4 + c][y];
      const auto result = resample_axis(row, w);
      for (std::uint32_t x = 0; x < w; ++x) {
        // Clamping has to come before the cast, since overshoot next to an edge may give values
        // below 0 or above 255 that do not fit a byte.
        out.row(y)[4 * x + c] =
            static_cast<std::uint8_t>(std::lround(std::clamp(result[x], 0.0, 255.0)));
      }
    }
  }
  return out;
}

// Returns the largest difference of any one channel. The bytes are widened to int so that a
// negative difference does not wrap. Both images must have the same size, because only the first
// one's length bounds the loop.
int max_difference(const RgbaImage& a, const RgbaImage& b) {
  int worst = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    worst = std::max(worst, std::abs(int{a.pixels[i]} - int{b.pixels[i]}));
  }
  return worst;
}

struct ResizeCase {
  std::uint32_t w, h, to_w, to_h;
};

class Lanczos3Resize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(Lanczos3Resize, MatchesTheFilterDefinitionAtExactlyTheRequestedSize) {
  const ResizeCase c = GetParam();
  // The seed comes from the size, so each row gets its own repeatable noise; 40 × 28 gives 1240 +
  // 28 = 1268.
  const RgbaImage in = noise_image(c.w, c.h, c.w * 31 + c.h);
  auto out = resize_lanczos3(in, c.to_w, c.to_h);
  ASSERT_TRUE(out);
  ASSERT_EQ(out->width, c.to_w);
  ASSERT_EQ(out->height, c.to_h);
  ASSERT_TRUE(out->consistent());
  // Float against double: at most one step of rounding apart.
  EXPECT_LE(max_difference(*out, reference_resize(in, c.to_w, c.to_h)), 1);
}

// Besides plain shrinking, the rows cover enlarging (9 × 7 to 27 × 19), a height reduced to a
// single row, and a source of one pixel, where every output sample has only that pixel to draw on.
INSTANTIATE_TEST_SUITE_P(Table, Lanczos3Resize,
                         ::testing::Values(ResizeCase{40, 28, 30, 21},  // the 75 % of a shot
                                           ResizeCase{97, 61, 72, 45}, ResizeCase{9, 7, 27, 19},
                                           ResizeCase{64, 5, 17, 1}, ResizeCase{1, 1, 3, 2},
                                           ResizeCase{120, 3, 90, 2}));

// Exact equality is asked for here, not a tolerance of one: with normalised weights, a constant
// input must come back as the same constant in each channel, alpha included.
TEST(Lanczos3Resize, KeepsAFlatColourFlatAndAllowsAnEmptyTarget) {
  RgbaImage flat = RgbaImage::create(50, 30).value();
  for (std::size_t i = 0; i < flat.pixels.size(); i += 4) {
    flat.pixels[i] = 200, flat.pixels[i + 1] = 10, flat.pixels[i + 2] = 90,
    flat.pixels[i + 3] = 255;
  }
  auto out = resize_lanczos3(flat, 37, 22);
  ASSERT_TRUE(out);
  for (std::size_t i = 0; i < out->pixels.size(); i += 4) {
    ASSERT_EQ(out->pixels[i], 200);
    ASSERT_EQ(out->pixels[i + 1], 10);
    ASSERT_EQ(out->pixels[i + 2], 90);
    ASSERT_EQ(out->pixels[i + 3], 255);
  }
  // A target of 0 × 0 is a success with no pixels, so callers need not treat it as an error.
  auto empty = resize_lanczos3(flat, 0, 0);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->pixels.empty());
}

// The sizes are odd, so there is one centre tap with equally many on both sides: 117 taps are 58 +
// 1 + 58, and the centre is k[58].
TEST(GaussianKernel, HasTheSizeOfTheRuleAndSumsToOne) {
  EXPECT_EQ(gaussian_kernel_size(18.0f), 117u);
  EXPECT_EQ(gaussian_kernel_size(0.5f), 3u);
  EXPECT_EQ(gaussian_kernel_size(2.0f), 11u);  // 2 × 5 + 1 = 11
  EXPECT_EQ(gaussian_kernel_size(1.1f), 5u);   // 2 × 2 + 1 = 5
  const auto k = gaussian_kernel(18.0f);
  double sum = 0.0;
  for (float w : k) sum += w;
  EXPECT_NEAR(sum, 1.0, 1e-5);
  EXPECT_FLOAT_EQ(k.front(), k.back());
  // The tails of a 117-tap kernel at sigma 18: exp(-58² / 648) of the centre.
  EXPECT_NEAR(k.front() / k[58], std::exp(-58.0 * 58.0 / 648.0), 1e-6);
}

// Direct separable blur in double precision, edges extended, of the rectangle on its own.
RgbaImage reference_blur(const RgbaImage& in, std::uint32_t x0, std::uint32_t y0, std::uint32_t w,
                         std::uint32_t h, float sigma) {
  // The weights come from the function under test's own kernel, so this reference checks the
  // filtering and the edges; the weights themselves are checked by the kernel test above.
  const auto k = gaussian_kernel(sigma);
  const int r = static_cast<int>(k.size() / 2);
  std::vector<double> horizontal(std::size_t{w} * h * 4);
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      for (int c = 0; c < 4; ++c) {
        double s = 0.0;
        for (int j = -r; j <= r; ++j) {
          // The position is clamped to the rectangle, not to the image, so neighbours outside it
          // never bleed in. In a rectangle one column wide all taps land on that column and the
          // horizontal pass changes nothing.
          const int sx = std::clamp(static_cast<int>(x) + j, 0, static_cast<int>(w) - 1);
          s += k[j + r] * in.row(y0 + y)[4 * (x0 + sx) + c];
        }
        horizontal[(std::size_t{y} * w + x) * 4 + c] = s;
      }
    }
  }
  // Starting from a copy leaves everything outside the rectangle as it was. The vertical pass
  // reads only the unrounded horizontal results, so writing into the copy cannot disturb it.
  RgbaImage out = in;
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      for (int c = 0; c < 4; ++c) {
        double s = 0.0;
        for (int j = -r; j <= r; ++j) {
          const int sy = std::clamp(static_cast<int>(y) + j, 0, static_cast<int>(h) - 1);
          s += k[j + r] * horizontal[(std::size_t(sy) * w + x) * 4 + c];
        }
        out.row(y0 + y)[4 * (x0 + x) + c] =
            static_cast<std::uint8_t>(std::lround(std::clamp(s, 0.0, 255.0)));
      }
    }
  }
  return out;
}

struct BlurCase {
  std::uint32_t image_w, image_h, x, y, w, h;
};

class GaussianBlurRect : public ::testing::TestWithParam<BlurCase> {};

TEST_P(GaussianBlurRect, BlursOnlyTheRectangleAsIfItStoodAlone) {
  const BlurCase c = GetParam();
  RgbaImage image = noise_image(c.image_w, c.image_h, 7);
  // The blur works in place, so the reference has to be computed before the call, while the image
  // still holds the noise.
  const RgbaImage expected = reference_blur(image, c.x, c.y, c.w, c.h, 18.0f);
  ASSERT_TRUE(gaussian_blur_rect(image, c.x, c.y, c.w, c.h, 18.0f));
  // Pixels outside the rectangle are compared too: they must not change at all.
  EXPECT_LE(max_difference(image, expected), 1);
  // The tolerance of one above would let a small change slip through outside the rectangle, so
  // those pixels are compared again for exact equality.
  for (std::uint32_t y = 0; y < c.image_h; ++y) {
    for (std::uint32_t x = 0; x < c.image_w; ++x) {
      const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
      if (inside) continue;
      for (int ch = 0; ch < 4; ++ch) {
        ASSERT_EQ(image.row(y)[4 * x + ch], expected.row(y)[4 * x + ch]) << x << "," << y;
      }
    }
  }
}

// The kernel at sigma 18 has 117 taps, so only the first and third rows are taller than it. The
// last row is a single pixel in the corner, where each tap reads that same pixel.
INSTANTIATE_TEST_SUITE_P(
    Table, GaussianBlurRect,
    ::testing::Values(BlurCase{150, 140, 0, 0, 150, 140},  // taller than the kernel: ring wraps
                      BlurCase{60, 40, 5, 3, 50, 30},      // shorter and narrower than the kernel
                      BlurCase{30, 200, 10, 2, 1, 190},    // one column
                      BlurCase{20, 20, 19, 19, 1, 1}));

struct EncodeFailure {
  std::uint32_t w, h;
  std::size_t bytes;
};

class JpegEncoderRefuses : public ::testing::TestWithParam<EncodeFailure> {};

TEST_P(JpegEncoderRefuses, SizesItCannotWrite) {
  const EncodeFailure c = GetParam();
  EXPECT_FALSE(encode_jpeg(std::string(c.bytes, '\x10'), c.w, c.h, 70));
}

// A 4 × 4 image needs 4 · 4 · 3 = 48 bytes, so 47 and 49 miss by one each way. The last two rows
// have the right byte count, 70000 · 3 and 65536 · 3, which leaves the side as the only reason to
// refuse: JPEG stores width and height in 16 bits.
INSTANTIATE_TEST_SUITE_P(Table, JpegEncoderRefuses,
                         ::testing::Values(EncodeFailure{0, 10, 0}, EncodeFailure{10, 0, 0},
                                           EncodeFailure{4, 4, 47}, EncodeFailure{4, 4, 49},
                                           EncodeFailure{70000, 1, 210000},
                                           EncodeFailure{1, 65536, 196608}));

TEST(JpegEncoder, WritesABaselineFileOfTheImage) {
  const std::uint32_t w = 64, h = 48;
  std::string rgb(std::size_t{w} * h * 3, '\0');
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      // The gradients do not wrap: x · 4 ends at 252 and y · 5 at 235. A smooth picture loses
      // little in compression, which the quality bound below relies on.
      rgb[(y * w + x) * 3] = static_cast<char>(x * 4);
      rgb[(y * w + x) * 3 + 1] = static_cast<char>(y * 5);
      rgb[(y * w + x) * 3 + 2] = static_cast<char>(128);
    }
  }
  auto jpeg = encode_jpeg(rgb, w, h, 70);
  ASSERT_TRUE(jpeg) << jpeg.error();
  EXPECT_EQ(jpeg->substr(0, 2), "\xFF\xD8");
  EXPECT_NE(jpeg->find("\xFF\xC0"), std::string::npos);  // SOF0: baseline
  auto decoded = testing::decode_jpeg(*jpeg);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, w);
  EXPECT_EQ(decoded->height, h);
  EXPECT_FALSE(decoded->progressive);
  double error = 0.0;
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    // The cast through an unsigned byte is needed because char may be signed; a sample of 200
    // would otherwise be read as -56.
    const double d = static_cast<std::uint8_t>(rgb[i]) - static_cast<double>(decoded->rgb[i]);
    error += d * d;
  }
  // Peak signal-to-noise ratio in decibels. The bound of 30 allows a mean squared error of 65025 /
  // 1000, about 65, or roughly 8 levels per sample.
  const double psnr = 10.0 * std::log10(255.0 * 255.0 / (error / rgb.size()));
  EXPECT_GT(psnr, 30.0);
}

}  // namespace
}  // namespace vz
