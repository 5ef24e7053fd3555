// Synthetic desktop frames for the screenshot benchmarks (gradient wallpaper, windows with title
// bars and lines of glyph-like text, a photo-like area), the blur plans measured on them, and
// the image chain of one shot: Lanczos3 to 75 %, privacy blur, RGB, JPEG at quality 70.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "screenshot/jpeg_encoder.h"
#include "screenshot/lanczos_resize.h"
#include "screenshot/privacy_blur.h"
#include "screenshot/shot.h"

namespace vz::bench {

inline RgbaImage desktop_frame(std::uint32_t w, std::uint32_t h) {
  RgbaImage f = RgbaImage::create(w, h).value();
  std::uint32_t seed = 2463534242u;
  auto next = [&] {
    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
    return seed;
  };
  auto put = [&](std::uint32_t x, std::uint32_t y, int r, int g, int b) {
    std::uint8_t* p = f.row(y) + std::size_t{x} * 4;
    p[0] = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
    p[1] = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
    p[2] = static_cast<std::uint8_t>(std::clamp(b, 0, 255));
    p[3] = 255;
  };
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      const int noise = static_cast<int>(next() % 9) - 4;
      put(x, y, 30 + static_cast<int>(40 * y / h) + noise, 60 + noise,
          120 + static_cast<int>(80 * x / w) + noise);
    }
  }
  // Windows: one per 640 × 540 tile, offset so they overlap a little.
  for (std::uint32_t ty = 0; ty + 200 < h; ty += 540) {
    for (std::uint32_t tx = 0; tx + 300 < w; tx += 640) {
      const std::uint32_t x0 = tx + 40 + next() % 60, y0 = ty + 30 + next() % 60;
      const std::uint32_t x1 = std::min(w, x0 + 560), y1 = std::min(h, y0 + 480);
      for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) {
          if (y < y0 + 28) {
            put(x, y, 50, 50, 60);
          } else {
            put(x, y, 250, 250, 248);
          }
        }
      }
      // Text: glyph cells of 7 × 11 pixels, about 45 % inked, in words of 2 to 9 letters.
      for (std::uint32_t line = y0 + 40; line + 11 < y1; line += 18) {
        std::uint32_t x = x0 + 12;
        while (x + 80 < x1) {
          const std::uint32_t letters = 2 + next() % 8;
          for (std::uint32_t l = 0; l < letters && x + 8 < x1; ++l, x += 8) {
            for (std::uint32_t gy = 0; gy < 11; ++gy) {
              for (std::uint32_t gx = 0; gx < 7; ++gx) {
                if (next() % 100 < 45) put(x + gx, line + gy, 20, 20, 30);
              }
            }
          }
          x += 8;
        }
      }
    }
  }
  // A photo-like area: smooth waves with grain.
  const std::uint32_t px0 = w * 2 / 3, py0 = h / 2;
  for (std::uint32_t y = py0; y < std::min(h, py0 + 300); ++y) {
    for (std::uint32_t x = px0; x < std::min(w, px0 + 400); ++x) {
      const double v = 128 + 80 * std::sin(x * 0.05) * std::cos(y * 0.07);
      const int grain = static_cast<int>(next() % 21) - 10;
      put(x, y, static_cast<int>(v) + grain, static_cast<int>(v * 0.8) + grain,
          static_cast<int>(255 - v) + grain);
    }
  }
  return f;
}

struct BlurPlan {
  std::string name;
  bool whole = false;
  std::vector<BlurRect> rects;  // on the scaled image, before the 8-pixel margin
};

// 0, 1 and 3 windows (two of them overlapping) and the whole image, for a scaled size.
inline std::vector<BlurPlan> blur_plans(std::uint32_t sw, std::uint32_t sh) {
  const BlurRect a{sw / 10, sh / 8, sw * 35 / 100, sh / 2};
  const BlurRect b{sw * 55 / 100, sh / 5, sw / 4, sh * 6 / 10};
  const BlurRect c{sw * 40 / 100, sh * 55 / 100, sw / 4, sh / 3};
  return {BlurPlan{"none", false, {}}, BlurPlan{"one", false, {a}},
          BlurPlan{"three", false, {a, b, c}}, BlurPlan{"whole", true, {}}};
}

// The image chain of a shot on `canvas` (consumed, as in a shot): the scaled, blurred RGB bytes
// go to `rgb_out` when it is given; returns the JPEG.
inline Result<std::string> shot_image_chain(RgbaImage&& canvas, const BlurPlan& plan,
                                            std::string* rgb_out = nullptr) {
  const std::uint32_t sw = scaled_size(canvas.width), sh = scaled_size(canvas.height);
  auto scaled = resize_lanczos3(canvas, sw, sh);
  canvas = RgbaImage{};
  if (!scaled) return std::move(scaled).take_error();
  if (plan.whole) {
    blur_whole_image(*scaled);
  } else {
    for (const BlurRect& r : plan.rects) blur_region(*scaled, r);
  }
  std::string rgb = rgba_to_rgb(*scaled);
  *scaled = RgbaImage{};
  auto jpeg = encode_jpeg(rgb, sw, sh, 70);
  if (rgb_out) *rgb_out = std::move(rgb);
  return jpeg;
}

}  // namespace vz::bench
