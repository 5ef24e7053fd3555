// XDG folders through GLib, which reads user-dirs.dirs the way the desktop does.
#include "platform/paths.h"

#include <glib.h>

namespace vz::platform {
namespace {

Result<std::filesystem::path> special_dir(GUserDirectory which) {
  const char* dir = g_get_user_special_dir(which);
  if (dir == nullptr || *dir == '\0') return fail("unknown path");
  return std::filesystem::path(dir);
}

}  // namespace

Result<std::filesystem::path> app_data_dir(std::string_view identifier) {
  const char* data = g_get_user_data_dir();
  if (data == nullptr || *data == '\0') return fail("unknown path");
  return std::filesystem::path(data) / std::string(identifier);
}

Result<std::filesystem::path> app_config_dir(std::string_view identifier) {
  const char* config = g_get_user_config_dir();
  if (config == nullptr || *config == '\0') return fail("unknown path");
  return std::filesystem::path(config) / std::string(identifier);
}

Result<std::filesystem::path> download_dir() {
  auto named = special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (named) return named;
  // A new account, a server image or a minimal desktop has no user-dirs.dirs; desktop programs
  // save into ~/Downloads all the same.
  const char* home = g_get_home_dir();
  if (home == nullptr || *home != '/') return named;
  return std::filesystem::path(home) / "Downloads";
}

Result<std::filesystem::path> document_dir() { return special_dir(G_USER_DIRECTORY_DOCUMENTS); }

}  // namespace vz::platform
