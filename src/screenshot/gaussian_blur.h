// The separable Gaussian blur of the privacy blur: all four channels, single-precision floating
// point, the kernel size derived from sigma, edges extended by their last pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "screenshot/rgba_image.h"

namespace vz {

// 2 × ((sigma − 0.8) ÷ 0.3 + 1) + 1, truncated, made odd, at least 3 (117 for sigma 18).
std::uint32_t gaussian_kernel_size(float sigma);

// The normalised weights of that kernel, centre in the middle.
std::vector<float> gaussian_kernel(float sigma);

// Blurs the rectangle (x, y, width, height) of `image` in place as if it were a separate image:
// no pixel outside the rectangle is read or written. The rectangle must lie inside the image.
// Returns false (image unchanged) only when the working rows cannot be allocated.
bool gaussian_blur_rect(RgbaImage& image, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                        std::uint32_t height, float sigma);

}  // namespace vz
