// The text of an operating-system error as the host reports it: the system's description
// followed by " (os error {code})".
#pragma once

#include <string>
#include <system_error>

namespace vz {

inline std::string os_error_text(int code) {
  return std::system_category().message(code) + " (os error " + std::to_string(code) + ")";
}

}  // namespace vz
