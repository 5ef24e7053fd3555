// The bodies of the 20 commands, each implemented by the feature that owns it. A body's error
// text rejects the call unchanged; its value is the reply.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "commands/command_call.h"

namespace vz::commands {

// Activity probes and tracking state.
Result<Json> get_idle_time();
Result<Json> get_input_activity();
Result<Json> start_tracking();
Result<Json> stop_tracking();
Result<Json> get_active_window_info();

// Device identity.
Result<Json> get_device_hwid();
Result<Json> get_full_device_info();

// Screenshot loop. start_screenshot_loop takes the whole call: it reads `userName` and `shotOwner`
// and answers on a worker thread of the runtime.
void start_screenshot_loop(CommandCall call);
Result<Json> stop_screenshot_loop();

// Saved sign-in session and updater log. A save and a clear take their turn on the session
// file when they are asked for (the dispatcher asks, in call order); the save then runs on the
// keyring's worker and hands its write to the file worker, the clear runs on the file worker.
std::uint64_t ask_session_file_turn();
Result<Json> save_auth_session(const AppHandle& app, const std::string& token,
                               const std::string& role, std::uint64_t turn);
Result<Json> load_auth_session(const AppHandle& app);
Result<Json> clear_auth_session(const AppHandle& app, std::uint64_t turn);
Result<Json> log_updater_event(const AppHandle& app, const std::string& event,
                               const std::optional<std::string>& details);

// Reports. `payload` is the raw argument; decoding it may fail with an invalid-argument text.
Result<Json> save_hr_report_pdf(const AppHandle& app, const Json& payload);
Result<Json> save_employee_details_report_pdf(const AppHandle& app, const Json& payload);

// Kept records. Both take the whole call: they read `user` at once and answer from the file
// worker, each user's calls one at a time in the order they were made.
void load_kept_records(CommandCall call);
void update_kept_records(CommandCall call);

// Connector credential. The body zeroes `credential` once it has been stored.
Result<Json> save_biometric_connector_credential(std::string& credential);
Result<Json> load_biometric_connector_credential();
Result<Json> clear_biometric_connector_credential();

}  // namespace vz::commands
