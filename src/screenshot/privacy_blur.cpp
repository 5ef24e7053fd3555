// Sensitive-window detection and the region and whole-image blurs.
#include "screenshot/privacy_blur.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "screenshot/gaussian_blur.h"

namespace vz {
namespace {

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool has_keyword(const std::string& lowered) {
  for (std::string_view keyword : {"whatsapp", "facebook", "instagram"}) {
    if (lowered.find(keyword) != std::string::npos) return true;
  }
  return false;
}

// A mapped coordinate as unsigned 32-bit: clamped to 0..4294967295 first.
std::uint32_t to_u32(double v) {
  constexpr double kMax = std::numeric_limits<std::uint32_t>::max();
  if (!(v > 0.0)) return 0;
  if (v >= kMax) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(v);
}

std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b) {
  std::uint32_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<std::uint32_t>::max() : sum;
}

// A blur that cannot get its working memory must still hide the region: it is painted black.
void blur_or_black_out(RgbaImage& image, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                       std::uint32_t height) {
  if (gaussian_blur_rect(image, x, y, width, height, kBlurSigma)) return;
  for (std::uint32_t r = y; r < y + height; ++r) {
    std::uint8_t* p = image.row(r) + std::size_t{x} * 4;
    for (std::uint32_t i = 0; i < width; ++i, p += 4) {
      p[0] = p[1] = p[2] = 0;
      p[3] = 255;
    }
  }
}

}  // namespace

bool is_sensitive_app(std::string_view app_name, std::string_view title) {
  return has_keyword(ascii_lower(app_name)) || has_keyword(ascii_lower(title));
}

Result<std::vector<BlurRect>> find_sensitive_window_regions(const ScreenCapture& capture,
                                                            std::uint32_t sw, std::uint32_t sh,
                                                            const WindowLister& list_windows) {
  auto windows = list_windows();
  if (!windows) return std::move(windows).take_error();
  std::vector<BlurRect> rects;
  const std::uint32_t cw = capture.width;
  const std::uint32_t ch = capture.height;
  if (cw == 0 || ch == 0 || sw == 0 || sh == 0) return rects;
  const double fx = static_cast<double>(sw) / cw;
  const double fy = static_cast<double>(sh) / ch;
  const std::int64_t ox = capture.origin_x;
  const std::int64_t oy = capture.origin_y;

  for (const auto& w : *windows) {
    if (w.minimized || w.width == 0 || w.height == 0 || !is_sensitive_app(w.app_name, w.title)) {
      continue;
    }
    const std::int64_t left = std::max<std::int64_t>(w.x, ox);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{w.x} + w.width, ox + cw);
    const std::int64_t top = std::max<std::int64_t>(w.y, oy);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{w.y} + w.height, oy + ch);
    if (top >= bottom || left >= right) continue;

    const std::uint32_t x0 = to_u32(std::floor(static_cast<double>(left - ox) * fx));
    const std::uint32_t x1 = std::min(to_u32(std::ceil(static_cast<double>(right - ox) * fx)), sw);
    const std::uint32_t y0 = to_u32(std::floor(static_cast<double>(top - oy) * fy));
    const std::uint32_t y1 = std::min(to_u32(std::ceil(static_cast<double>(bottom - oy) * fy)), sh);
    if (x1 <= x0 || y1 <= y0) continue;
    rects.push_back(BlurRect{x0, y0, x1 - x0, y1 - y0});
  }
  return rects;
}

void blur_region(RgbaImage& image, const BlurRect& r) {
  const std::uint32_t x0 = r.x > kBlurMargin ? r.x - kBlurMargin : 0;
  const std::uint32_t y0 = r.y > kBlurMargin ? r.y - kBlurMargin : 0;
  const std::uint32_t x1 =
      std::min(image.width, saturating_add(saturating_add(r.x, r.width), kBlurMargin));
  const std::uint32_t y1 =
      std::min(image.height, saturating_add(saturating_add(r.y, r.height), kBlurMargin));
  if (x1 <= x0 || y1 <= y0) return;
  blur_or_black_out(image, x0, y0, x1 - x0, y1 - y0);
}

void blur_whole_image(RgbaImage& image) {
  blur_or_black_out(image, 0, 0, image.width, image.height);
}

}  // namespace vz
