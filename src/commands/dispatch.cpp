// The command table and its dispatcher: names compared as bytes, arguments read in table order
// (`app` first, then left to right), the body run, the reply sent.
#include "commands/dispatch.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "commands/command_bodies.h"
#include "common/runtime.h"
#include "platform/secret_service.h"

namespace vz {
namespace {

enum class Command {
  get_idle_time,
  get_input_activity,
  start_tracking,
  stop_tracking,
  get_device_hwid,
  get_full_device_info,
  get_active_window_info,
  start_screenshot_loop,
  stop_screenshot_loop,
  save_auth_session,
  load_auth_session,
  clear_auth_session,
  log_updater_event,
  save_hr_report_pdf,
  save_employee_details_report_pdf,
  save_biometric_connector_credential,
  load_biometric_connector_credential,
  clear_biometric_connector_credential,
  load_kept_records,
  update_kept_records,
};

struct Entry {
  std::string_view name;
  Command command;
};

constexpr std::array<Entry, 20> kCommands{{
    {"get_idle_time", Command::get_idle_time},
    {"get_input_activity", Command::get_input_activity},
    {"start_tracking", Command::start_tracking},
    {"stop_tracking", Command::stop_tracking},
    {"get_device_hwid", Command::get_device_hwid},
    {"get_full_device_info", Command::get_full_device_info},
    {"get_active_window_info", Command::get_active_window_info},
    {"start_screenshot_loop", Command::start_screenshot_loop},
    {"stop_screenshot_loop", Command::stop_screenshot_loop},
    {"save_auth_session", Command::save_auth_session},
    {"load_auth_session", Command::load_auth_session},
    {"clear_auth_session", Command::clear_auth_session},
    {"log_updater_event", Command::log_updater_event},
    {"save_hr_report_pdf", Command::save_hr_report_pdf},
    {"save_employee_details_report_pdf", Command::save_employee_details_report_pdf},
    {"save_biometric_connector_credential", Command::save_biometric_connector_credential},
    {"load_biometric_connector_credential", Command::load_biometric_connector_credential},
    {"clear_biometric_connector_credential", Command::clear_biometric_connector_credential},
    {"load_kept_records", Command::load_kept_records},
    {"update_kept_records", Command::update_kept_records},
}};

constexpr std::size_t kShortestName = 13;
constexpr std::size_t kLongestName = 36;

std::optional<Command> find_command(std::string_view name) {
  if (name.size() < kShortestName || name.size() > kLongestName) return std::nullopt;
  for (const Entry& entry : kCommands) {
    if (entry.name.size() == name.size() && entry.name == name) return entry.command;
  }
  return std::nullopt;
}

void send(ReplyChannel& reply, Result<Json> outcome) {
  if (outcome.ok()) {
    reply.resolve(outcome.value());
  } else {
    reply.reject(outcome.error());
  }
}

// Runs a body whose arguments have been read; the first argument that cannot be read rejects the
// call before the body runs. `turn` is the session file's turn of a save or a clear.
Result<Json> run(Command command, std::string_view name, CommandCall& call, std::uint64_t turn) {
  const AppHandle& app = *call.app;
  std::optional<Json>& args = call.args;
  switch (command) {
    case Command::get_idle_time:
      return commands::get_idle_time();
    case Command::get_input_activity:
      return commands::get_input_activity();
    case Command::start_tracking:
      return commands::start_tracking();
    case Command::stop_tracking:
      return commands::stop_tracking();
    case Command::get_device_hwid:
      return commands::get_device_hwid();
    case Command::get_full_device_info:
      return commands::get_full_device_info();
    case Command::get_active_window_info:
      return commands::get_active_window_info();
    case Command::start_screenshot_loop:
    case Command::load_kept_records:
    case Command::update_kept_records:
      break;  // handed on before run() is reached
    case Command::stop_screenshot_loop:
      return commands::stop_screenshot_loop();
    case Command::save_auth_session: {
      auto token = read_text_arg(name, "token", args);
      if (!token) return std::move(token).take_error();
      auto role = read_text_arg(name, "role", args);
      if (!role) return std::move(role).take_error();
      return commands::save_auth_session(app, *token, *role, turn);
    }
    case Command::load_auth_session:
      return commands::load_auth_session(app);
    case Command::clear_auth_session:
      return commands::clear_auth_session(app, turn);
    case Command::log_updater_event: {
      auto event = read_text_arg(name, "event", args);
      if (!event) return std::move(event).take_error();
      auto details = read_optional_text_arg(name, "details", args);
      if (!details) return std::move(details).take_error();
      return commands::log_updater_event(app, *event, *details);
    }
    case Command::save_hr_report_pdf: {
      auto payload = read_value_arg(name, "payload", args);
      if (!payload) return std::move(payload).take_error();
      return commands::save_hr_report_pdf(app, **payload);
    }
    case Command::save_employee_details_report_pdf: {
      auto payload = read_value_arg(name, "payload", args);
      if (!payload) return std::move(payload).take_error();
      return commands::save_employee_details_report_pdf(app, **payload);
    }
    case Command::save_biometric_connector_credential: {
      // Taken out of the arguments, so the body's wipe leaves no copy behind.
      auto credential = take_text_arg(name, "credential", args);
      if (!credential) return std::move(credential).take_error();
      return commands::save_biometric_connector_credential(*credential);
    }
    case Command::load_biometric_connector_credential:
      return commands::load_biometric_connector_credential();
    case Command::clear_biometric_connector_credential:
      return commands::clear_biometric_connector_credential();
  }
  return fail("unreachable");
}

// Where a command's body runs: on the main thread, on the keyring's worker (the commands that
// wait on the system keyring), on the file worker (the session file's removal, which must not
// wait behind a keyring call that hangs) or on a runtime worker (the report commands: building a
// large report and writing it takes seconds, which the main thread, and with it every other
// command and the window, must not wait for).
enum class Lane { main, keyring, file, report };

Lane lane_of(Command command) {
  switch (command) {
    case Command::save_auth_session:
    case Command::load_auth_session:
    case Command::save_biometric_connector_credential:
    case Command::load_biometric_connector_credential:
    case Command::clear_biometric_connector_credential:
      return Lane::keyring;
    case Command::clear_auth_session:
      return Lane::file;
    case Command::save_hr_report_pdf:
    case Command::save_employee_details_report_pdf:
      return Lane::report;
    default:
      return Lane::main;
  }
}

void run_and_send(Command command, CommandCall& call, std::uint64_t turn) {
  // The name lives in the call; keep a copy so the reply may consume the call.
  const std::string name = call.name;
  Result<Json> outcome = run(command, name, call, turn);
  send(call.reply, std::move(outcome));
}

// On a worker nothing may escape the task.
void run_and_send_on_worker(Command command, CommandCall& call, std::uint64_t turn,
                            const char* failure) {
  try {
    run_and_send(command, call, turn);
  } catch (const std::exception& e) {
    call.reply.reject(e.what());
  } catch (...) {
    call.reply.reject(failure);
  }
}

}  // namespace

bool dispatch_command(CommandCall& call) {
  const std::optional<Command> command = find_command(call.name);
  if (!command) return false;
  if (*command == Command::start_screenshot_loop) {
    commands::start_screenshot_loop(std::move(call));
    return true;
  }
  // The kept records run on their user's lane, in the order of that user's calls.
  if (*command == Command::load_kept_records) {
    commands::load_kept_records(std::move(call));
    return true;
  }
  if (*command == Command::update_kept_records) {
    commands::update_kept_records(std::move(call));
    return true;
  }
  // The session file's writes and removals keep the order of the calls, whichever worker
  // reaches the file first.
  const std::uint64_t turn =
      *command == Command::save_auth_session || *command == Command::clear_auth_session
          ? commands::ask_session_file_turn()
          : 0;
  switch (lane_of(*command)) {
    case Lane::keyring: {
      // Answered from the keyring's worker when the keyring has answered. A call whose page is
      // gone by the time its turn comes is dropped unanswered, its arguments (a credential it
      // was to save) zeroed first.
      auto queued = std::make_shared<CommandCall>(std::move(call));
      const auto queued_at = std::chrono::steady_clock::now();
      runtime::spawn_keyring_task([command = *command, queued, queued_at, turn] {
        if (queued->page_waits && !queued->page_waits()) {
          wipe_arg_texts(queued->args);
          return;
        }
        const platform::QueuedKeyringCall mark(queued_at);
        run_and_send_on_worker(command, *queued, turn, "the keyring call failed");
      });
      return true;
    }
    case Lane::file: {
      // Run even when the page has gone meanwhile: a sign-out must hold after its window closed
      // (the process waits for the file worker as it ends).
      auto queued = std::make_shared<CommandCall>(std::move(call));
      runtime::spawn_file_task([command = *command, queued, turn] {
        run_and_send_on_worker(command, *queued, turn, "the session file could not be changed");
      });
      return true;
    }
    case Lane::report: {
      auto queued = std::make_shared<CommandCall>(std::move(call));
      runtime::spawn([command = *command, queued] {
        run_and_send_on_worker(command, *queued, 0, "the report could not be saved");
        // A large report's payload goes with its arguments: what it held is given back.
        queued->args.reset();
        runtime::trim_memory_soon();
      });
      return true;
    }
    case Lane::main:
      break;
  }
  run_and_send(*command, call, turn);
  return true;
}

}  // namespace vz
