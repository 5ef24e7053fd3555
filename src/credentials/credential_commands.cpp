// The connector credential commands, on the system keyring. None of them logs its argument or
// its reply.
#include "commands/command_bodies.h"
#include "credentials/connector_credential.h"
#include "platform/secret_service.h"

namespace vz::commands {

Result<Json> save_biometric_connector_credential(std::string& credential) {
  return credentials::save_connector_credential(credential, platform::system_keyring());
}

Result<Json> load_biometric_connector_credential() {
  return credentials::load_connector_credential(platform::system_keyring());
}

Result<Json> clear_biometric_connector_credential() {
  return credentials::clear_connector_credential(platform::system_keyring());
}

}  // namespace vz::commands
