// The log's time format and line, and the append. Digits are written by hand, so the process
// locale never changes a line.
#include "session/updater_log.h"

#include <system_error>

#include "common/files.h"
#include "common/os_error.h"

namespace vz::session {
namespace {

void append_digits(std::string& out, long long value, int width) {
  std::string digits(static_cast<std::size_t>(width), '0');
  for (int i = width - 1; i >= 0 && value > 0; --i) {
    digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out += digits;
}

// Every control character (C0, DEL and C1, whose UTF-8 form is 0xC2 0x80..0x9F) becomes one
// blank: a reader's terminal or pager would act on them (new lines, the cursor, colours) and
// show something other than what was logged.
void append_single_line(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      out.push_back(' ');
      ++i;
    } else {
      out.push_back(c < 0x20 || c == 0x7F ? ' ' : text[i]);
    }
  }
}

}  // namespace

std::string format_log_time(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto ns = time_point_cast<nanoseconds>(time);
  const auto day = floor<days>(ns);
  const year_month_day date{day};
  const hh_mm_ss clock{ns - day};
  const long long fraction = clock.subseconds().count();

  std::string out;
  out.reserve(40);
  append_digits(out, static_cast<int>(date.year()), 4);
  out += '-';
  append_digits(out, static_cast<unsigned>(date.month()), 2);
  out += '-';
  append_digits(out, static_cast<unsigned>(date.day()), 2);
  out += 'T';
  append_digits(out, clock.hours().count(), 2);
  out += ':';
  append_digits(out, clock.minutes().count(), 2);
  out += ':';
  append_digits(out, clock.seconds().count(), 2);
  if (fraction != 0) {
    out += '.';
    if (fraction % 1'000'000 == 0) {
      append_digits(out, fraction / 1'000'000, 3);
    } else if (fraction % 1'000 == 0) {
      append_digits(out, fraction / 1'000, 6);
    } else {
      append_digits(out, fraction, 9);
    }
  }
  out += "+00:00";
  return out;
}

std::string updater_log_line(std::chrono::system_clock::time_point time, std::string_view event,
                             const std::optional<std::string>& details) {
  std::string line = format_log_time(time);
  line += " [";
  append_single_line(line, event);
  line += "] ";
  if (details) append_single_line(line, *details);
  if (line.size() >= kUpdaterLogLineLimit) {
    // Cut on a character boundary, never inside a UTF-8 sequence.
    std::size_t cut = kUpdaterLogLineLimit - 1;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line.resize(cut);
  }
  line += '\n';
  return line;
}

Result<Json> log_updater_event(const AppHandle& app, std::string_view event,
                               const std::optional<std::string>& details) {
  const std::string line = updater_log_line(std::chrono::system_clock::now(), event, details);
  auto folder = app.app_data_dir();
  if (!folder) return fail("Unable to resolve app data directory: " + folder.error());
  const std::filesystem::path logs = *folder / "logs";
  auto created = files::create_directories(logs, 0700);
  if (!created) return fail("Unable to create log directory: " + created.error());
  const std::filesystem::path path = logs / "updater.log";
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size + line.size() > kUpdaterLogLimit) {
    // The full log becomes updater.log.1, replacing the one before it.
    std::filesystem::rename(path, logs / "updater.log.1", ec);
    if (ec) return fail("Unable to rotate updater log: " + os_error_text(ec.value()));
  }
  auto file = files::AppendFile::open(path, 0644);
  if (!file) return fail("Unable to open updater log: " + file.error());
  auto written = file->write(line);
  if (!written) return fail("Unable to write updater log: " + written.error());
  return Json(nullptr);
}

}  // namespace vz::session
