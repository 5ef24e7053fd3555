// Where a report is saved: the sanitised file name, the folder (Downloads, else Documents) and
// the write that replaces an older file of the same name only once the new one is complete.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "commands/command_call.h"
#include "common/result.h"

namespace vz::reports {

// Every character (Unicode scalar value) other than an ASCII letter or digit, "-", "_" and "."
// becomes one "-"; so does each ill-formed part of text that is not UTF-8.
std::string sanitize_report_file_name(std::string_view requested);

// The sanitised name with ".pdf" appended unless it already ends with exactly ".pdf".
std::string report_file_name(std::string_view requested);

// The user's Downloads folder (~/Downloads where the user directories name none), or the
// Documents folder when even that is unknown, as an absolute path. Fails with "Unable to resolve
// Downloads directory: " and the resolver's error text.
Result<std::filesystem::path> resolve_report_folder(const AppHandle& app);

// Creates the folder and any missing parents; an existing folder is fine. Fails with
// "Unable to create report directory: " and the system's error text.
Status create_report_folder(const std::filesystem::path& folder);

// Writes `bytes` to a new temporary file beside `path`, flushes it and renames it over `path`.
// A failure leaves any older file at `path` as it was and removes the temporary file; the error
// is the system's error text.
Status write_file_replacing(const std::filesystem::path& path, std::string_view bytes);

// The operating system's message for an error number followed by " (os error {code})".
std::string os_error_text(int code);

}  // namespace vz::reports
