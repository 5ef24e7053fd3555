// The privacy blur: which windows are sensitive, where they lie on the scaled screenshot, and
// the Gaussian blur of one rectangle or of the whole image.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "platform/x11_windows.h"
#include "screenshot/rgba_image.h"
#include "screenshot/screen_capture.h"

namespace vz {

// One region to blur, in pixels of the scaled screenshot.
struct BlurRect {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const BlurRect&) const = default;
};

constexpr float kBlurSigma = 18.0f;
constexpr std::uint32_t kBlurMargin = 8;

// True when the ASCII-lowercased application name or title contains "whatsapp", "facebook" or
// "instagram".
bool is_sensitive_app(std::string_view app_name, std::string_view title);

using WindowLister = std::function<Result<std::vector<platform::TopLevelWindow>>()>;

// The sensitive, shown windows of `list_windows()` clipped to the capture box and mapped
// outward onto a `scaled_width` × `scaled_height` image, in window order. The lister's error
// text is passed on unchanged.
Result<std::vector<BlurRect>> find_sensitive_window_regions(const ScreenCapture& capture,
                                                            std::uint32_t scaled_width,
                                                            std::uint32_t scaled_height,
                                                            const WindowLister& list_windows);

// Blurs `rect` grown by the margin (cut at the image's edges) on its own, in place.
void blur_region(RgbaImage& image, const BlurRect& rect);

// Blurs the whole image.
void blur_whole_image(RgbaImage& image);

}  // namespace vz
