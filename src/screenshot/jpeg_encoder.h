// Baseline JPEG encoding of packed RGB bytes (libjpeg-turbo).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace vz {

// The JPEG file of `rgb` (width × height × 3 bytes) at `quality` (1–100), baseline, 4:2:0.
// Fails on a zero or too large size (libjpeg's limit is 65500 pixels a side), a byte count other
// than width × height × 3, or an encoder error.
Result<std::string> encode_jpeg(std::string_view rgb, std::uint32_t width, std::uint32_t height,
                                int quality);

}  // namespace vz
