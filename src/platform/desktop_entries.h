// Application names from desktop entries: the entry whose StartupWMClass matches a window's
// class names its application, as docks and task bars show it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::platform {

class DesktopEntryIndex {
 public:
  // Reads the .desktop files under each folder's `applications` (sub-folders included). Earlier
  // folders take precedence for the same desktop file id, as in the XDG search path.
  static DesktopEntryIndex load(const std::vector<std::filesystem::path>& data_dirs);

  // The Name of the entry whose StartupWMClass equals `wm_class`; compared exactly first, then
  // ignoring ASCII case.
  std::optional<std::string> app_name(std::string_view wm_class) const;

 private:
  std::map<std::string, std::string> by_class_;  // StartupWMClass -> Name
  std::map<std::string, std::string> by_folded_class_;
};

// The application name for a window class from the user's and the system's desktop entries
// ($XDG_DATA_HOME, $XDG_DATA_DIRS). The index is kept and rebuilt when an applications folder
// changes. Safe to call from any thread.
std::optional<std::string> desktop_app_name(std::string_view wm_class);

}  // namespace vz::platform
