// Time since the user's last keyboard or mouse input, from the X server's screen-saver extension.
#pragma once

#include <cstdint>
#include <optional>

namespace vz::platform {

// Milliseconds since the last input event of the session; nothing when the X server cannot
// tell (no display, or no MIT-SCREEN-SAVER). Safe to call from any thread.
std::optional<std::uint32_t> idle_milliseconds();

}  // namespace vz::platform
