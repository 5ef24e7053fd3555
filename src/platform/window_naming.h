// How a client window is named after its application, shared by the foreground-window probe and
// the window list, so both report the same name for the same window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vz::platform {

// The desktop entry's name for the window's class, else the class, else the executable's base
// name of a client on this machine; empty when none of them is known. `wm_class` is the class
// part of WM_CLASS, already valid UTF-8.
std::string window_application_name(std::string_view wm_class, std::optional<std::uint32_t> pid,
                                    std::string_view client_host);

}  // namespace vz::platform
