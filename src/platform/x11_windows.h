// The top-level windows of the X display as the window manager lists them (_NET_CLIENT_LIST),
// with application name, title, rectangle including the frame, and whether they are shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace vz::platform {

struct TopLevelWindow {
  // As the foreground-window probe names it: the desktop entry for the WM_CLASS class, else the
  // class, else the executable of a local client, else "Unknown".
  std::string app_name;
  std::string title;   // _NET_WM_NAME, else WM_NAME; valid UTF-8
  std::int32_t x = 0;  // root coordinates of the frame's top-left corner
  std::int32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Iconified or hidden (minimised), or otherwise not on the screen (another desktop).
  bool minimized = false;
};

// The managed windows in the window manager's order. Fails when the display cannot be opened or
// the window manager publishes no client list; a window that vanishes while it is read is left
// out. Safe to call from any thread (each call uses its own connection).
Result<std::vector<TopLevelWindow>> list_top_level_windows();

}  // namespace vz::platform
