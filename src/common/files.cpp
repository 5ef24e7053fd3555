// File-system steps on POSIX calls, so every failure carries the system's own error code.
#include "common/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "common/os_error.h"

namespace vz::files {
namespace {

// Wraps POSIX calls for creating folders, narrowing permissions, and reading, replacing and
// appending to files. Replacing and appending share one write loop, whose int result is 0 for
// success, a positive errno value, or -1 for a write that took nothing. The errno value is taken
// before any clean-up call can overwrite it, then turned into the error text the caller receives.
// The two permission functions return nothing, so a failure there goes unreported.
Error os_failure(int code) { return fail(os_error_text(code)); }

// Writes everything, continuing after partial writes and retrying interrupted ones. A write that
// accepts no bytes is a failure, so a full disk never loops.
int write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return -1;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

std::string write_error_text(int code) {
  return code < 0 ? std::string("failed to write whole buffer") : os_error_text(code);
}

}  // namespace

Status create_directories(const std::filesystem::path& dir, mode_t mode) {
  std::filesystem::path prefix;
  for (const auto& part : dir) {
    prefix /= part;
    // A trailing slash yields an empty last part: "a/b/" gives "a", "b", "", and "a/b" has been
    // handled by then.
    if (part.empty()) continue;
    struct stat st {};
    if (::stat(prefix.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return os_failure(ENOTDIR);
      continue;
    }
    if (errno != ENOENT) return os_failure(errno);
    if (::mkdir(prefix.c_str(), mode) == 0) continue;
    const int code = errno;
    // Another process may have created it between the two calls.
    if (code == EEXIST && ::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    return os_failure(code);
  }
  return ok_status();
}

void restrict_to_owner(const std::filesystem::path& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || st.st_uid != ::geteuid()) return;
  // Keeps only the owner's bits: 0755 becomes 0700 and 0640 becomes 0600.
  if ((st.st_mode & 077) != 0) ::chmod(dir.c_str(), st.st_mode & 0700);
}

void restrict_tree_to_owner(const std::filesystem::path& dir) {
  const auto restrict = [](const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || st.st_uid != ::geteuid() || S_ISLNK(st.st_mode)) return;
    if ((st.st_mode & 077) != 0) ::chmod(path.c_str(), st.st_mode & 0700);
  };
  // The iterator below yields only what lies inside `dir`, so the folder itself is handled here.
  restrict(dir);
  std::error_code ec;
  // Without follow_directory_symlink: a link to a folder is not entered.
  for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    restrict(it->path());
  }
}

Result<std::string> read_file(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return os_failure(errno);
  std::string content;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(fd);
      return os_failure(code);
    }
    if (n == 0) break;
    content.append(buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

Status replace_file(const std::filesystem::path& target, std::string_view bytes, mode_t mode) {
  std::string name = ".";
  name += target.filename().string();
  name += ".XXXXXX";
  // The same folder means the same file system, which rename needs. mkostemp overwrites the X's in
  // this string, so `temp` then holds the real name.
  std::string temp = target.parent_path() / name;
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return os_failure(errno);
  // mkostemp creates the file for the owner only; fchmod sets `mode` exactly, unaffected by the
  // umask.
  int code = ::fchmod(fd, mode) == 0 ? 0 : errno;
  if (code == 0) code = write_all(fd, bytes);
  // Flushed before the rename, so the target's name never moves to content still unwritten.
  if (code == 0 && ::fsync(fd) != 0) code = errno;
  // Closes after an earlier failure too, but keeps that first code.
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(temp.c_str(), target.c_str()) != 0) code = errno;
  if (code != 0) {
    ::unlink(temp.c_str());
    return fail(write_error_text(code));
  }
  return ok_status();
}

Result<AppendFile> AppendFile::open(const std::filesystem::path& file, mode_t mode) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, mode);
  if (fd < 0) return os_failure(errno);
  return AppendFile(fd);
}

AppendFile::~AppendFile() {
  // A moved-from object holds -1, so the descriptor is closed once.
  if (fd_ >= 0) ::close(fd_);
}

// On failure, bytes already accepted stay in the file.
Status AppendFile::write(std::string_view bytes) {
  const int code = write_all(fd_, bytes);
  if (code != 0) return fail(write_error_text(code));
  return ok_status();
}

}  // namespace vz::files
