// Decodes a JPEG file into RGB bytes for tests (libjpeg), with its baseline flag.
#pragma once

#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::testing {

// Turns an in-memory JPEG into packed RGB rows with libjpeg. decode_jpeg passes the bytes to
// decode_into, which fills a DecodedJpeg one scanline at a time. A fatal libjpeg error jumps back
// into decode_into, so the caller gets nullopt and the test process is not ended.
struct DecodedJpeg {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool progressive = false;
  std::vector<std::uint8_t> rgb;
  std::uint8_t at(std::uint32_t x, std::uint32_t y, int channel) const {
    // Coordinates and channel must be in range. With width 4, at(1, 2, 2) reads index (2 * 4 + 1)
    // * 3 + 2 = 29.
    return rgb[(std::size_t{y} * width + x) * 3 + channel];
  }
};

namespace detail {
// The manager stays first, so jpeg_fail can cast cinfo->err back to the whole struct.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};
[[noreturn]] inline void jpeg_fail(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
inline bool decode_into(const unsigned char* data, unsigned long size, DecodedJpeg* out) {
  jpeg_decompress_struct cinfo;
  JpegError error;
  cinfo.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpeg_fail;
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  // Must come after the header is read, which sets defaults, and before decompression starts.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out->width = cinfo.output_width;
  out->height = cinfo.output_height;
  out->progressive = cinfo.progressive_mode;
  out->rgb.resize(std::size_t{out->width} * out->height * 3);
  // jpeg_read_scanlines advances output_scanline, which ends the loop.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out->rgb.data() + std::size_t{cinfo.output_scanline} * out->width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}
}  // namespace detail

inline std::optional<DecodedJpeg> decode_jpeg(std::string_view jpeg) {
  DecodedJpeg out;
  if (!detail::decode_into(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(),
                           &out)) {
    return std::nullopt;
  }
  return out;
}

}  // namespace vz::testing
