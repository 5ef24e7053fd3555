// The update package: the new executable itself or a gzip-compressed tar archive holding it, and
// its installation in place of the running executable.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace vz::update {

// The executable carried by `package`: the package itself when it is an ELF file, else the
// regular file named `executable_name` in a .tar.gz or .tar archive.
Result<std::string> extract_executable(std::string_view package, std::string_view executable_name);

// Writes `executable` to a new file beside `target` (with the target's permission bits) and
// renames it over `target`; a failure leaves `target` as it was.
Status install_executable(std::string_view executable, const std::filesystem::path& target);

}  // namespace vz::update
