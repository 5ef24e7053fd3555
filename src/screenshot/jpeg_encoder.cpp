// libjpeg reports errors through error_exit, which must not return: it jumps back to the one
// setjmp in encode_into, a frame that holds no C++ object with a destructor.
#include "screenshot/jpeg_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "screenshot/rgba_image.h"

namespace vz {
namespace {

struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void on_error(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<ErrorJump*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, error->message);
  std::longjmp(error->jump, 1);
}

void on_message(j_common_ptr) {}  // warnings are not printed

// Plain C-style frame: returns the malloc'd buffer in *out (caller frees) or false.
bool encode_into(const unsigned char* rgb, JDIMENSION width, JDIMENSION height, int quality,
                 unsigned char** out, unsigned long* out_size, char* message) {
  jpeg_compress_struct cinfo;
  ErrorJump error;
  cinfo.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = on_error;
  error.manager.output_message = on_message;
  error.message[0] = '\0';
  *out = nullptr;
  *out_size = 0;
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_compress(&cinfo);
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", error.message);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, out, out_size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);  // TRUE: baseline-compatible tables
  jpeg_start_compress(&cinfo, TRUE);
  const std::size_t stride = std::size_t{width} * 3;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(rgb + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

Result<std::string> encode_jpeg(std::string_view rgb, std::uint32_t width, std::uint32_t height,
                                int quality) {
  if (width == 0 || height == 0) return fail("empty image");
  if (width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) return fail("image too large");
  if (rgb.size() != image_bytes(width, height, 3)) return fail("wrong RGB byte count");
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  char message[JMSG_LENGTH_MAX] = {0};
  const bool ok = encode_into(reinterpret_cast<const unsigned char*>(rgb.data()), width, height,
                              quality, &buffer, &size, message);
  if (!ok) {
    std::free(buffer);
    return fail(message[0] != '\0' ? message : "encoder error");
  }
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return jpeg;
}

}  // namespace vz
