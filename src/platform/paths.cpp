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

Result<std::filesystem::path> download_dir() { return special_dir(G_USER_DIRECTORY_DOWNLOAD); }
Result<std::filesystem::path> document_dir() { return special_dir(G_USER_DIRECTORY_DOCUMENTS); }

}  // namespace vz::platform
