// The path resolver: the application data folder and the user's known folders (XDG).
#pragma once

#include <filesystem>
#include <string_view>

#include "common/result.h"

namespace vz::platform {

// $XDG_DATA_HOME/<identifier>, by default ~/.local/share/<identifier>.
Result<std::filesystem::path> app_data_dir(std::string_view identifier);
// The XDG user directories; an error when the folder is not configured.
Result<std::filesystem::path> download_dir();
Result<std::filesystem::path> document_dir();

}  // namespace vz::platform
