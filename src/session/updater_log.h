// The updater event log: one line per event appended to logs/updater.log in the application
// data folder, for people reading it after the fact.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command_call.h"

namespace vz::session {

// RFC 3339 in UTC with "+00:00": no fraction for a whole second, else 3, 6 or 9 digits (the
// fewest that hold the sub-second part exactly).
std::string format_log_time(std::chrono::system_clock::time_point time);

// "{time} [{event}] {details}\n". Every carriage return and line feed in the event and in the
// details becomes one blank, so a caller cannot start a line of its own.
std::string updater_log_line(std::chrono::system_clock::time_point time, std::string_view event,
                             const std::optional<std::string>& details);

// Appends the line for now to the log, creating the folders and the file when missing.
Result<Json> log_updater_event(const AppHandle& app, std::string_view event,
                               const std::optional<std::string>& details);

}  // namespace vz::session
