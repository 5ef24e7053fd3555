// The saved sign-in session and the updater log commands, on the system keyring. The session
// file's writes and removals go through the file worker in the order they were asked for, so a
// sign-out takes effect at once even while a keyring call hangs, and holds against a save asked
// for before it that is still waiting on the keyring.
#include <exception>
#include <future>
#include <memory>

#include "commands/command_bodies.h"
#include "common/runtime.h"
#include "platform/secret_service.h"
#include "session/auth_session_store.h"
#include "session/request_order.h"
#include "session/updater_log.h"

namespace vz::commands {
namespace {

session::RequestOrder& session_file_order() {
  static session::RequestOrder order;
  return order;
}

}  // namespace

std::uint64_t ask_session_file_turn() { return session_file_order().ask(); }

Result<Json> save_auth_session(const AppHandle& app, const std::string& token,
                               const std::string& role, std::uint64_t turn) {
  auto sealed = session::seal_auth_session(session::StoredAuthSession{token, role},
                                           platform::system_keyring());
  if (!sealed) return std::move(sealed).take_error();
  auto path = session::auth_session_path(app);
  if (!path) return std::move(path).take_error();
  // The write waits its turn on the file worker: after a removal asked for earlier, and before the
  // process ends.
  auto written = std::make_shared<std::promise<Result<Json>>>();
  std::future<Result<Json>> outcome = written->get_future();
  runtime::spawn_file_task([written, turn, path = std::move(*path), bytes = std::move(*sealed)] {
    try {
      // A removal or save asked for later has reached the file: it replaces this one.
      if (!session_file_order().claim(turn)) {
        written->set_value(Json(nullptr));
      } else {
        written->set_value(session::write_auth_session(path, bytes));
      }
    } catch (const std::exception& e) {
      written->set_value(fail(std::string("Unable to save auth session: ") + e.what()));
    }
  });
  return outcome.get();
}

Result<Json> load_auth_session(const AppHandle& app) {
  return session::load_auth_session(app, platform::system_keyring());
}

Result<Json> clear_auth_session(const AppHandle& app, std::uint64_t turn) {
  if (!session_file_order().claim(turn)) return Json(nullptr);
  return session::clear_auth_session(app);
}

Result<Json> log_updater_event(const AppHandle& app, const std::string& event,
                               const std::optional<std::string>& details) {
  return session::log_updater_event(app, event, details);
}

}  // namespace vz::commands
