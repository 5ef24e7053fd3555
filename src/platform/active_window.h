// The foreground window: application name and title. Safe to call from any thread.
#pragma once

#include <string>

namespace vz::platform {

struct ActiveWindow {
  std::string app_name;  // "Unknown" when it cannot be told
  std::string title;
};

ActiveWindow active_window();

}  // namespace vz::platform
