// The saved sign-in session and the updater log.
#include "commands/command_bodies.h"

namespace vz::commands {

Result<Json> save_auth_session(const AppHandle&, const std::string&, const std::string&) {
  return unavailable("save_auth_session");
}
Result<Json> load_auth_session(const AppHandle&) { return unavailable("load_auth_session"); }
Result<Json> clear_auth_session(const AppHandle&) { return unavailable("clear_auth_session"); }
Result<Json> log_updater_event(const AppHandle&, const std::string&,
                               const std::optional<std::string>&) {
  return unavailable("log_updater_event");
}

}  // namespace vz::commands
