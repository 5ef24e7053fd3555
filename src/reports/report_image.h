// The report pictures: decoding a PNG into the RGB pixels an image object carries, and the two
// pictures compiled into the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace vz::reports {

struct ReportImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::string pixels;  // 8-bit RGB, rows from the top down, width * height * 3 bytes
};

// Decodes a PNG and composites it onto white, dropping the alpha channel. Fails with
// "Unable to load report image: " and the decoder's message.
Result<ReportImage> load_report_image(std::string_view png);

// The compiled-in PNG files: the brand logo (2419 x 714, the UI's logo) and the emblem
// (128 x 128).
std::string_view report_logo_png();
std::string_view report_icon_png();

}  // namespace vz::reports
