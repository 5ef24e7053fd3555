// Application names of client windows: desktop entry, class, or the local executable.
#include "platform/window_naming.h"

#include <unistd.h>

#include <climits>
#include <cstdint>

#include "platform/desktop_entries.h"
#include "platform/window_title.h"

namespace vz::platform {
namespace {

std::string host_name() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// The base name of the executable of a local process.
std::string executable_name(std::uint32_t pid) {
  char target[PATH_MAX];
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  if (n <= 0) return {};
  std::string path(target, static_cast<std::size_t>(n));
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.size() > kDeleted.size() && path.ends_with(kDeleted)) {
    path.resize(path.size() - kDeleted.size());
  }
  const std::size_t slash = path.rfind('/');
  return clean_window_title(slash == std::string::npos ? path : path.substr(slash + 1), SIZE_MAX);
}

}  // namespace

std::string window_application_name(std::string_view wm_class, std::optional<std::uint32_t> pid,
                                    std::string_view client_host) {
  std::string app;
  if (!wm_class.empty()) app = desktop_app_name(wm_class).value_or(std::string(wm_class));
  // The pid is only meaningful for a client on this machine.
  if (app.empty() && pid && *pid > 0 && (client_host.empty() || client_host == host_name())) {
    app = executable_name(*pid);
  }
  return app;
}

}  // namespace vz::platform
