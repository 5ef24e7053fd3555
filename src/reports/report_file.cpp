// File naming, folder choice and the replacing write of the report commands.
#include "reports/report_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "reports/pdf_text.h"

namespace vz::reports {
namespace {

bool kept_in_file_name(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

// A name no other writer picks: the process, a counter and the clock; O_EXCL settles the rest.
std::string temporary_name(int attempt) {
  static std::atomic<unsigned> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  std::string name = ".vz-report-";
  append_decimal(name, static_cast<unsigned long long>(::getpid()));
  name += '-';
  append_decimal(name, counter.fetch_add(1));
  name += '-';
  append_decimal(name, static_cast<unsigned long long>(now) + static_cast<unsigned>(attempt));
  name += ".tmp";
  return name;
}

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(os_error_text(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return ok_status();
}

}  // namespace

std::string sanitize_report_file_name(std::string_view requested) {
  std::string out;
  out.reserve(requested.size());
  for (std::size_t pos = 0; pos < requested.size();) {
    const char32_t c = read_utf8_char(requested, pos);
    out += kept_in_file_name(c) ? static_cast<char>(c) : '-';
  }
  return out;
}

std::string report_file_name(std::string_view requested) {
  std::string name = sanitize_report_file_name(requested);
  if (!name.ends_with(".pdf")) name += ".pdf";
  return name;
}

Result<std::filesystem::path> resolve_report_folder(const AppHandle& app) {
  auto folder = app.download_dir();
  if (!folder) folder = app.document_dir();
  if (!folder) return fail("Unable to resolve Downloads directory: " + folder.error());
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(*folder, ec);
  if (ec) return *folder;
  return absolute;
}

Status create_report_folder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return fail("Unable to create report directory: " + os_error_text(ec.value()));
  return ok_status();
}

Status write_file_replacing(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path folder = path.parent_path();
  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder / temporary_name(attempt);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return fail(os_error_text(errno));
  }
  if (fd < 0) return fail(os_error_text(EEXIST));

  Status written = write_all(fd, bytes);
  // The data must be on disk before the rename makes it the report, or a crash could leave an
  // empty file where the old report was.
  if (written.ok() && ::fsync(fd) != 0) written = fail(os_error_text(errno));
  if (::close(fd) != 0 && written.ok()) written = fail(os_error_text(errno));
  if (written.ok() && ::rename(temporary.c_str(), path.c_str()) != 0) {
    written = fail(os_error_text(errno));
  }
  if (!written.ok()) ::unlink(temporary.c_str());
  return written;
}

std::string os_error_text(int code) {
  return std::generic_category().message(code) + " (os error " + std::to_string(code) + ")";
}

}  // namespace vz::reports
