// The saved sign-in session and the updater log commands, on the system keyring.
#include "commands/command_bodies.h"
#include "platform/secret_service.h"
#include "session/auth_session_store.h"
#include "session/updater_log.h"

namespace vz::commands {

Result<Json> save_auth_session(const AppHandle& app, const std::string& token,
                               const std::string& role) {
  return session::save_auth_session(app, session::StoredAuthSession{token, role},
                                    platform::system_keyring());
}

Result<Json> load_auth_session(const AppHandle& app) {
  return session::load_auth_session(app, platform::system_keyring());
}

Result<Json> clear_auth_session(const AppHandle& app) { return session::clear_auth_session(app); }

Result<Json> log_updater_event(const AppHandle& app, const std::string& event,
                               const std::optional<std::string>& details) {
  return session::log_updater_event(app, event, details);
}

}  // namespace vz::commands
