// Screen capture on X11: the monitors of the display (RandR) and a capture of each as RGBA,
// through MIT-SHM where the server offers it and GetImage otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/result.h"

namespace vz::platform {

struct MonitorRect {
  std::int32_t x = 0;  // root-window coordinates
  std::int32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct MonitorImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // width × height × 4, alpha 255
};

// One connection to the X display for one capture. Not shared between threads.
class X11ScreenSource {
 public:
  // Connects to $DISPLAY. Without `allow_shm` every capture uses GetImage.
  static Result<std::unique_ptr<X11ScreenSource>> open(bool allow_shm = true);
  ~X11ScreenSource();
  X11ScreenSource(const X11ScreenSource&) = delete;
  X11ScreenSource& operator=(const X11ScreenSource&) = delete;

  // RandR monitors in the server's order (the primary first where the server puts it so); the
  // CRTCs in use when the server has no monitor list; the whole root window without RandR.
  Result<std::vector<MonitorRect>> monitors();

  // The current contents of `rect` (clipped to nothing: the rectangle must lie on the root).
  Result<MonitorImage> capture(const MonitorRect& rect);

  struct State;

 private:
  explicit X11ScreenSource(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace vz::platform
