// The media host's API secret as the program takes it at start: the environment's
// CLOUDINARY_API_SECRET, else the first line of a settings file that only its owner may read.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/result.h"

namespace vz {

// The file's name in the user's configuration folder of the application.
inline constexpr const char* kMediaSecretFileName = "cloudinary-api-secret";

// The first line of `file` (its line end and surrounding blanks removed), nothing when there is
// no file. Refused, with a line that names the file and why (never its content), when it is a
// symbolic link, not a regular file, not owned by `user`, open to group or others in any way
// (as ssh treats its private keys), or when its first line is empty or overlong.
Result<std::optional<std::string>> read_media_secret_file(const std::filesystem::path& file,
                                                          uid_t user);

// `variable` when it is set and not empty (the file is then not opened), else the file's secret.
Result<std::optional<std::string>> choose_media_secret(const char* variable,
                                                       const std::filesystem::path& file,
                                                       uid_t user);

}  // namespace vz
