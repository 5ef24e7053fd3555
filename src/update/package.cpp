// Package unpacking (zlib for gzip, a small ustar reader) and the atomic replacement of the
// executable.
#include "update/package.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace vz::update {
namespace {

constexpr std::size_t kBlock = 512;

bool is_elf(std::string_view bytes) {
  return bytes.size() >= 4 && bytes.substr(0, 4) ==
                                  "\x7f"
                                  "ELF";
}
bool is_gzip(std::string_view bytes) {
  return bytes.size() >= 2 && bytes[0] == '\x1f' && bytes[1] == '\x8b';
}

Result<std::string> gunzip(std::string_view bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
    return fail("unable to unpack the update package");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char buffer[64 * 1024];
  int code = Z_OK;
  while (code != Z_STREAM_END) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    code = inflate(&stream, Z_NO_FLUSH);
    if (code != Z_OK && code != Z_STREAM_END) {
      inflateEnd(&stream);
      return fail("the update package is not a valid gzip archive");
    }
    out.append(buffer, sizeof buffer - stream.avail_out);
    if (code == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
      inflateEnd(&stream);
      return fail("the update package is a truncated gzip archive");
    }
  }
  inflateEnd(&stream);
  return out;
}

std::string field(std::string_view header, std::size_t offset, std::size_t length) {
  std::string_view f = header.substr(offset, length);
  return std::string(f.substr(0, f.find('\0')));
}

bool octal(std::string_view header, std::size_t offset, std::size_t length, std::uint64_t& out) {
  out = 0;
  bool any = false;
  for (char c : header.substr(offset, length)) {
    if (c == '\0' || c == ' ') {
      if (any) break;
      continue;
    }
    if (c < '0' || c > '7') return false;
    out = out * 8 + static_cast<std::uint64_t>(c - '0');
    any = true;
  }
  return any;
}

std::string_view base_name(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

Result<std::string> from_tar(std::string_view tar, std::string_view name) {
  std::size_t at = 0;
  while (at + kBlock <= tar.size()) {
    const std::string_view header = tar.substr(at, kBlock);
    if (header.find_first_not_of('\0') == std::string_view::npos) break;  // end of archive
    std::uint64_t size = 0;
    if (!octal(header, 124, 12, size)) return fail("the update package is not a valid tar archive");
    std::string path = field(header, 0, 100);
    const std::string prefix = field(header, 345, 155);
    if (!prefix.empty() && header.substr(257, 5) == "ustar") path = prefix + "/" + path;
    const char type = header[156];
    const std::size_t data = at + kBlock;
    if (size > tar.size() - data) return fail("the update package is a truncated tar archive");
    if ((type == '0' || type == '\0') && base_name(path) == name) {
      return std::string(tar.substr(data, size));
    }
    at = data + ((size + kBlock - 1) / kBlock) * kBlock;
  }
  return fail("the update package holds no file named " + std::string(name));
}

std::string errno_text(int error) {
  return std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")";
}

}  // namespace

Result<std::string> extract_executable(std::string_view package, std::string_view executable_name) {
  if (is_elf(package)) return std::string(package);
  std::string tar;
  if (is_gzip(package)) {
    auto unpacked = gunzip(package);
    if (!unpacked) return std::move(unpacked).take_error();
    tar = std::move(*unpacked);
  } else if (package.size() >= 263 && package.substr(257, 5) == "ustar") {
    tar = std::string(package);
  } else {
    return fail("the update package is neither an executable nor an archive holding one");
  }
  auto executable = from_tar(tar, executable_name);
  if (!executable) return executable;
  if (!is_elf(*executable)) return fail("the file in the update package is not an executable");
  return executable;
}

Status install_executable(std::string_view executable, const std::filesystem::path& target) {
  struct stat current {};
  mode_t mode = 0755;
  if (stat(target.c_str(), &current) == 0) mode = current.st_mode & 07777;
  // Appended piece by piece: GCC 12 at -O2 and above warns (-Wrestrict, a false alarm) on
  // "." + std::string&&.
  std::string name = ".";
  name += target.filename().string();
  name += ".update-XXXXXX";
  std::string temp = (target.parent_path() / name).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) return fail("Unable to install update: " + errno_text(errno));
  auto abandon = [&](int error) {
    close(fd);
    unlink(temp.c_str());
    return fail("Unable to install update: " + errno_text(error));
  };
  std::size_t written = 0;
  while (written < executable.size()) {
    const ssize_t n = write(fd, executable.data() + written, executable.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return abandon(n < 0 ? errno : EIO);
    written += static_cast<std::size_t>(n);
  }
  if (fchmod(fd, mode) != 0) return abandon(errno);
  if (fsync(fd) != 0) return abandon(errno);
  if (close(fd) != 0) {
    const int error = errno;
    unlink(temp.c_str());
    return fail("Unable to install update: " + errno_text(error));
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    unlink(temp.c_str());
    return fail("Unable to install update: " + errno_text(error));
  }
  return ok_status();
}

}  // namespace vz::update
