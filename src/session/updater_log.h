// The updater event log: one line per event appended to logs/updater.log in the application
// data folder, for people reading it after the fact. A log that would grow past its limit is
// moved to updater.log.1 (replacing the older one) and a new one begins, so the two together stay
// under twice the limit.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command_call.h"

namespace vz::session {

inline constexpr std::uintmax_t kUpdaterLogLimit = 1024 * 1024;
// A longer line is cut to this many bytes, its line feed included.
inline constexpr std::size_t kUpdaterLogLineLimit = 16 * 1024;

// RFC 3339 in UTC with "+00:00": no fraction for a whole second, else 3, 6 or 9 digits (the
// fewest that hold the sub-second part exactly).
std::string format_log_time(std::chrono::system_clock::time_point time);

// "{time} [{event}] {details}\n". Every control character in the event and in the details (the
// C0 set with carriage return and line feed, DEL, the C1 set) becomes one blank, so a caller
// cannot start a line of its own or send a reader's terminal commands. The line is cut to
// kUpdaterLogLineLimit bytes.
std::string updater_log_line(std::chrono::system_clock::time_point time, std::string_view event,
                             const std::optional<std::string>& details);

// Appends the line for now to the log, creating the folders and the file when missing, rotating
// the log first when the line would take it past kUpdaterLogLimit.
Result<Json> log_updater_event(const AppHandle& app, std::string_view event,
                               const std::optional<std::string>& details);

}  // namespace vz::session
