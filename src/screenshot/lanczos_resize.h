// Lanczos3 resampling of an RGBA image to an exact size, separable (columns, then rows), in
// single-precision floating point.
#pragma once

#include <cstdint>

#include "common/result.h"
#include "screenshot/rgba_image.h"

namespace vz {

// `image` resampled to exactly width × height. When shrinking, the filter is widened by the
// ratio so every source pixel contributes. Fails only when the target cannot be allocated.
Result<RgbaImage> resize_lanczos3(const RgbaImage& image, std::uint32_t width,
                                  std::uint32_t height);

}  // namespace vz
