// The path resolver: the application data folder and the user's known folders (XDG).
#pragma once

#include <filesystem>
#include <string_view>

#include "common/result.h"

namespace vz::platform {

// $XDG_DATA_HOME/<identifier>, by default ~/.local/share/<identifier>.
Result<std::filesystem::path> app_data_dir(std::string_view identifier);
// $XDG_CONFIG_HOME/<identifier>, by default ~/.config/<identifier>.
Result<std::filesystem::path> app_config_dir(std::string_view identifier);
// The XDG Downloads folder; where the user directories name none, ~/Downloads (which need not
// exist yet). An error only when the home folder is unknown too.
Result<std::filesystem::path> download_dir();
// The XDG Documents folder; an error when the user directories name none.
Result<std::filesystem::path> document_dir();

}  // namespace vz::platform
