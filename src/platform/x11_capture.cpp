// RandR monitors and root-window captures over xcb. xcb reports X errors as values, so a window
// or output that vanishes mid-request fails that request only; the process is never ended.
#include "platform/x11_capture.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/xcb_reply.h"

namespace vz::platform {
namespace {

using x11::Reply;

// Keeps GetImage replies to a few megabytes: large monitors are read in bands of rows.
constexpr std::size_t kBandBytes = 8u << 20;

struct PixelFormat {
  std::uint32_t red_mask = 0, green_mask = 0, blue_mask = 0;
  bool msb_first = false;
};

int shift_of(std::uint32_t mask) { return mask == 0 ? 0 : __builtin_ctz(mask); }

// Converts `rows` rows of 32-bit ZPixmap pixels (`stride` bytes a row) to RGBA.
void convert_rows(const std::uint8_t* src, std::size_t stride, std::uint32_t width,
                  std::uint32_t rows, const PixelFormat& f, std::uint8_t* dst) {
  const bool common =
      !f.msb_first && f.red_mask == 0xFF0000 && f.green_mask == 0xFF00 && f.blue_mask == 0xFF;
  const int rs = shift_of(f.red_mask), gs = shift_of(f.green_mask), bs = shift_of(f.blue_mask);
  for (std::uint32_t y = 0; y < rows; ++y) {
    const std::uint8_t* s = src + y * stride;
    std::uint8_t* d = dst + std::size_t{y} * width * 4;
    if (common) {
      for (std::uint32_t x = 0; x < width; ++x, s += 4, d += 4) {
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
        d[3] = 255;
      }
      continue;
    }
    for (std::uint32_t x = 0; x < width; ++x, s += 4, d += 4) {
      const std::uint32_t v = f.msb_first ? (std::uint32_t{s[0]} << 24 | std::uint32_t{s[1]} << 16 |
                                             std::uint32_t{s[2]} << 8 | s[3])
                                          : (std::uint32_t{s[3]} << 24 | std::uint32_t{s[2]} << 16 |
                                             std::uint32_t{s[1]} << 8 | s[0]);
      d[0] = static_cast<std::uint8_t>((v & f.red_mask) >> rs);
      d[1] = static_cast<std::uint8_t>((v & f.green_mask) >> gs);
      d[2] = static_cast<std::uint8_t>((v & f.blue_mask) >> bs);
      d[3] = 255;
    }
  }
}

std::string x_error_text(const char* what, const xcb_generic_error_t* error) {
  std::string text = std::string(what) + " failed";
  if (error) text += " (X error " + std::to_string(error->error_code) + ")";
  return text;
}

}  // namespace

struct X11ScreenSource::State {
  xcb_connection_t* conn = nullptr;
  xcb_screen_t* screen = nullptr;
  PixelFormat format;
  bool format_ok = false;
  bool shm = false;
  ~State() {
    if (conn) xcb_disconnect(conn);
  }
};

X11ScreenSource::X11ScreenSource(std::unique_ptr<State> state) : state_(std::move(state)) {}
X11ScreenSource::~X11ScreenSource() = default;

Result<std::unique_ptr<X11ScreenSource>> X11ScreenSource::open(bool allow_shm) {
  auto state = std::make_unique<State>();
  int screen_number = 0;
  state->conn = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(state->conn)) return fail("cannot open the X display");
  const xcb_setup_t* setup = xcb_get_setup(state->conn);
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
  for (int i = 0; i < screen_number && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) return fail("the X display has no such screen");
  state->screen = it.data;

  // The root visual's masks and the pixmap format of its depth.
  std::uint8_t bits_per_pixel = 0;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
    if (f.data->depth == state->screen->root_depth) bits_per_pixel = f.data->bits_per_pixel;
  }
  for (auto d = xcb_screen_allowed_depths_iterator(state->screen); d.rem; xcb_depth_next(&d)) {
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->visual_id != state->screen->root_visual) continue;
      state->format.red_mask = v.data->red_mask;
      state->format.green_mask = v.data->green_mask;
      state->format.blue_mask = v.data->blue_mask;
    }
  }
  state->format.msb_first = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  const auto is_byte = [](std::uint32_t m) { return m != 0 && (m >> shift_of(m)) == 0xFF; };
  state->format_ok = bits_per_pixel == 32 && is_byte(state->format.red_mask) &&
                     is_byte(state->format.green_mask) && is_byte(state->format.blue_mask);

  const xcb_query_extension_reply_t* shm_ext = xcb_get_extension_data(state->conn, &xcb_shm_id);
  if (allow_shm && shm_ext && shm_ext->present) {
    Reply<xcb_shm_query_version_reply_t> version{
        xcb_shm_query_version_reply(state->conn, xcb_shm_query_version(state->conn), nullptr)};
    state->shm = static_cast<bool>(version);
  }
  return std::unique_ptr<X11ScreenSource>(new X11ScreenSource(std::move(state)));
}

Result<std::vector<MonitorRect>> X11ScreenSource::monitors() {
  xcb_connection_t* c = state_->conn;
  const xcb_window_t root = state_->screen->root;
  const MonitorRect whole{0, 0, state_->screen->width_in_pixels, state_->screen->height_in_pixels};

  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
  if (!ext || !ext->present) return std::vector<MonitorRect>{whole};
  Reply<xcb_randr_query_version_reply_t> version{
      xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr)};
  if (!version) return std::vector<MonitorRect>{whole};

  std::vector<MonitorRect> out;
  if (version->major_version > 1 || version->minor_version >= 5) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_randr_get_monitors_reply_t> reply{
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), &error)};
    if (!reply) {
      std::string text = x_error_text("RandR GetMonitors", error);
      std::free(error);
      return fail(text);
    }
    for (auto m = xcb_randr_get_monitors_monitors_iterator(reply.get()); m.rem;
         xcb_randr_monitor_info_next(&m)) {
      out.push_back({m.data->x, m.data->y, m.data->width, m.data->height});
    }
    if (!out.empty()) return out;
  }
  if (version->major_version == 1 && version->minor_version < 2) {
    return std::vector<MonitorRect>{whole};
  }
  // RandR 1.2–1.4: the CRTCs that show something.
  Reply<xcb_randr_get_screen_resources_current_reply_t> resources{
      xcb_randr_get_screen_resources_current_reply(
          c, xcb_randr_get_screen_resources_current(c, root), nullptr)};
  if (!resources) return fail("RandR GetScreenResourcesCurrent failed");
  const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources.get());
  const int count = xcb_randr_get_screen_resources_current_crtcs_length(resources.get());
  for (int i = 0; i < count; ++i) {
    Reply<xcb_randr_get_crtc_info_reply_t> info{xcb_randr_get_crtc_info_reply(
        c, xcb_randr_get_crtc_info(c, crtcs[i], resources->config_timestamp), nullptr)};
    if (!info || info->mode == XCB_NONE) continue;  // gone, or off
    out.push_back({info->x, info->y, info->width, info->height});
  }
  if (out.empty()) out.push_back(whole);
  return out;
}

Result<MonitorImage> X11ScreenSource::capture(const MonitorRect& r) {
  if (!state_->format_ok) return fail("unsupported pixel format of the X screen");
  const std::uint32_t root_w = state_->screen->width_in_pixels;
  const std::uint32_t root_h = state_->screen->height_in_pixels;
  if (r.x < 0 || r.y < 0 || r.width == 0 || r.height == 0 ||
      std::uint64_t{static_cast<std::uint32_t>(r.x)} + r.width > root_w ||
      std::uint64_t{static_cast<std::uint32_t>(r.y)} + r.height > root_h) {
    return fail("monitor outside the root window");
  }
  xcb_connection_t* c = state_->conn;
  const xcb_window_t root = state_->screen->root;
  MonitorImage image;
  image.width = r.width;
  image.height = r.height;
  try {
    image.rgba.resize(std::size_t{r.width} * r.height * 4);
  } catch (const std::bad_alloc&) {
    return fail("out of memory for the capture");
  }
  const std::size_t row_bytes = std::size_t{r.width} * 4;
  const auto band_rows =
      static_cast<std::uint32_t>(std::max<std::size_t>(1, kBandBytes / row_bytes));

  // MIT-SHM: the server writes each band straight into a segment shared with us.
  if (state_->shm) {
    const std::size_t segment_bytes = row_bytes * std::min(band_rows, r.height);
    const int id = shmget(IPC_PRIVATE, segment_bytes, IPC_CREAT | 0600);
    void* mem = id == -1 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
    bool done = false;
    if (mem != reinterpret_cast<void*>(-1)) {
      const xcb_shm_seg_t seg = xcb_generate_id(c);
      xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_checked(c, seg, id, 0));
      // Marked for removal at once: the segment goes when both sides detach, even if we crash.
      shmctl(id, IPC_RMID, nullptr);
      if (!error) {
        done = true;
        for (std::uint32_t y = 0; y < r.height && done; y += band_rows) {
          const std::uint32_t rows = std::min(band_rows, r.height - y);
          Reply<xcb_shm_get_image_reply_t> reply{xcb_shm_get_image_reply(
              c,
              xcb_shm_get_image(c, root, static_cast<std::int16_t>(r.x),
                                static_cast<std::int16_t>(r.y + static_cast<std::int32_t>(y)),
                                static_cast<std::uint16_t>(r.width),
                                static_cast<std::uint16_t>(rows), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                seg, 0),
              nullptr)};
          if (!reply || reply->size < row_bytes * rows) {
            done = false;
            break;
          }
          convert_rows(static_cast<const std::uint8_t*>(mem), row_bytes, r.width, rows,
                       state_->format, image.rgba.data() + y * row_bytes);
        }
        xcb_shm_detach(c, seg);
        xcb_flush(c);
      }
      std::free(error);
      shmdt(mem);
    }
    if (id != -1 && mem == reinterpret_cast<void*>(-1)) shmctl(id, IPC_RMID, nullptr);
    if (done) return image;
    state_->shm = false;  // e.g. a display on another machine: fall back to GetImage
  }

  for (std::uint32_t y = 0; y < r.height; y += band_rows) {
    const std::uint32_t rows = std::min(band_rows, r.height - y);
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_image_reply_t> reply{xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(r.x),
                      static_cast<std::int16_t>(r.y + static_cast<std::int32_t>(y)),
                      static_cast<std::uint16_t>(r.width), static_cast<std::uint16_t>(rows), ~0u),
        &error)};
    if (!reply) {
      std::string text = x_error_text("GetImage", error);
      std::free(error);
      return fail(text);
    }
    const int length = xcb_get_image_data_length(reply.get());
    if (length < 0 || static_cast<std::size_t>(length) < row_bytes * rows) {
      return fail("GetImage returned too few bytes");
    }
    convert_rows(xcb_get_image_data(reply.get()), row_bytes, r.width, rows, state_->format,
                 image.rgba.data() + y * row_bytes);
  }
  return image;
}

}  // namespace vz::platform
