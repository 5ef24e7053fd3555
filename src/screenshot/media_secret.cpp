// The secret file is checked on the descriptor that was opened, never on the path, so a file
// swapped in between the check and the read cannot slip through.
#include "screenshot/media_secret.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/os_error.h"

namespace vz {
namespace {

// A secret is a few dozen characters; a longer first line is no secret file.
constexpr std::size_t kMaxLine = 4096;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Blanked when dropped: the buffer held the secret.
struct WipedBuffer {
  char bytes[kMaxLine + 1];
  ~WipedBuffer() { explicit_bzero(bytes, sizeof bytes); }
};

std::string mode_text(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

Result<std::optional<std::string>> read_media_secret_file(const std::filesystem::path& file,
                                                          uid_t user) {
  const auto refuse = [&file](const std::string& why) {
    return fail("The media host's API secret in " + file.string() + " is not used: " + why);
  };
  // O_NONBLOCK: a FIFO put in the file's place must not hold the start up.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    const int code = errno;
    if (code == ENOENT || code == ENOTDIR) return std::optional<std::string>();
    if (code == ELOOP) return refuse("it is a symbolic link");
    return refuse(os_error_text(code));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return refuse(os_error_text(errno));
  if (!S_ISREG(st.st_mode)) return refuse("it is not a regular file");
  if (st.st_uid != user) {
    return refuse("it belongs to another user (uid " + std::to_string(st.st_uid) + ")");
  }
  if ((st.st_mode & 077) != 0) {
    return refuse("its mode " + mode_text(st.st_mode) +
                  " lets group or others at it; it must be readable by its owner alone "
                  "(chmod 600)");
  }

  WipedBuffer buffer;
  std::size_t size = 0;
  while (size < sizeof buffer.bytes) {
    const ssize_t got = ::read(fd.get(), buffer.bytes + size, sizeof buffer.bytes - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return refuse(os_error_text(errno));
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  const char* end = static_cast<const char*>(std::memchr(buffer.bytes, '\n', size));
  if (end == nullptr) {
    if (size > kMaxLine) {
      return refuse("its first line is longer than " + std::to_string(kMaxLine) + " bytes");
    }
    end = buffer.bytes + size;
  }
  const char* begin = buffer.bytes;
  while (begin < end && is_blank(*begin)) ++begin;
  while (end > begin && is_blank(end[-1])) --end;
  if (begin == end) return refuse("its first line is empty");
  return std::optional<std::string>(std::string(begin, end));
}

Result<std::optional<std::string>> choose_media_secret(const char* variable,
                                                       const std::filesystem::path& file,
                                                       uid_t user) {
  if (variable != nullptr && *variable != '\0') return std::optional<std::string>(variable);
  return read_media_secret_file(file, user);
}

}  // namespace vz
