// PNG decoding through libpng's simplified reader, then compositing onto a white page.
#include "reports/report_image.h"

#include <png.h>

#include <cmath>
#include <vector>

namespace vz::reports {
namespace {

constexpr std::string_view kLoadError = "Unable to load report image: ";

// Frees the reader's state on every path out.
struct ImageReader {
  png_image image{};
  ImageReader() { image.version = PNG_IMAGE_VERSION; }
  ~ImageReader() { png_image_free(&image); }
  ImageReader(const ImageReader&) = delete;
  ImageReader& operator=(const ImageReader&) = delete;
};

Error load_error(const png_image& image) {
  std::string message = image.message[0] != '\0' ? image.message : "invalid PNG data";
  return fail(std::string(kLoadError) + message);
}

std::uint8_t composite_on_white(std::uint8_t channel, float alpha) {
  // The formula in 32-bit floats, rounded half away from zero.
  const float value = std::round(static_cast<float>(channel) * alpha + (1.0f - alpha) * 255.0f);
  if (value <= 0.0f) return 0;
  if (value >= 255.0f) return 255;
  return static_cast<std::uint8_t>(value);
}

}  // namespace

Result<ReportImage> load_report_image(std::string_view png) {
  if (png.empty()) return fail(std::string(kLoadError) + "no PNG data");
  ImageReader reader;
  if (!png_image_begin_read_from_memory(&reader.image, png.data(), png.size())) {
    return load_error(reader.image);
  }
  reader.image.format = PNG_FORMAT_RGBA;
  const std::uint64_t width = reader.image.width;
  const std::uint64_t height = reader.image.height;
  // A header may claim any size; refuse what could not be held rather than overflow.
  constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;
  if (width == 0 || height == 0 || width * height > kMaxPixels) {
    return fail(std::string(kLoadError) + "image dimensions out of range");
  }
  std::vector<std::uint8_t> rgba(width * height * 4);
  if (!png_image_finish_read(&reader.image, nullptr, rgba.data(), 0, nullptr)) {
    return load_error(reader.image);
  }

  ReportImage out;
  out.width = static_cast<std::uint32_t>(width);
  out.height = static_cast<std::uint32_t>(height);
  out.pixels.resize(width * height * 3);
  auto* dst = reinterpret_cast<std::uint8_t*>(out.pixels.data());
  const std::uint8_t* src = rgba.data();
  for (std::uint64_t i = 0; i < width * height; ++i, src += 4, dst += 3) {
    const float alpha = static_cast<float>(src[3]) / 255.0f;
    dst[0] = composite_on_white(src[0], alpha);
    dst[1] = composite_on_white(src[1], alpha);
    dst[2] = composite_on_white(src[2], alpha);
  }
  return out;
}

}  // namespace vz::reports
