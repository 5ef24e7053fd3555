// The connector credential commands.
#include "commands/command_bodies.h"

namespace vz::commands {

Result<Json> save_biometric_connector_credential(std::string&) {
  return unavailable("save_biometric_connector_credential");
}
Result<Json> load_biometric_connector_credential() {
  return unavailable("load_biometric_connector_credential");
}
Result<Json> clear_biometric_connector_credential() {
  return unavailable("clear_biometric_connector_credential");
}

}  // namespace vz::commands
