// File-system steps shared by the host's stores, each failing with the operating system's error
// text (" (os error {code})" at the end).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace vz::files {

// Creates `dir` and every missing parent; the folders it creates get `mode`. A path on the way
// that exists but is not a folder fails with ENOTDIR.
Status create_directories(const std::filesystem::path& dir, mode_t mode);

// Takes group and other permissions off a folder that belongs to this user (one created by an
// older version or another tool with a wider mode); a folder of another owner is left as it is.
void restrict_to_owner(const std::filesystem::path& dir);

// The same for `dir` and every folder and file below it: group and other permissions come off
// whatever belongs to this user. Links are neither changed nor followed.
void restrict_tree_to_owner(const std::filesystem::path& dir);

// The whole content of a file.
Result<std::string> read_file(const std::filesystem::path& file);

// Replaces `target` with `bytes`: written to a temporary file in the same folder, flushed to disk
// and renamed over the target, so the old file stays whole until the new one is complete. The new
// file gets `mode`.
Status replace_file(const std::filesystem::path& target, std::string_view bytes, mode_t mode);

// A file opened for appending, created with `mode` when missing; an existing file is never
// truncated. Closed when dropped.
class AppendFile {
 public:
  static Result<AppendFile> open(const std::filesystem::path& file, mode_t mode);
  AppendFile(AppendFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  AppendFile& operator=(AppendFile&&) = delete;
  AppendFile(const AppendFile&) = delete;
  ~AppendFile();

  // Writes all of `bytes` at the end of the file: one write call where the system takes it
  // whole, continued after a partial write and retried when interrupted. A write that accepts no
  // bytes is a failure.
  Status write(std::string_view bytes);

 private:
  explicit AppendFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace vz::files
