// The trusted-computer credential of the biometric connector: one opaque text of 1 to 2048 bytes
// kept in the keyring under "VeraroZuzova/BiometricConnector". Never logged, never quoted.
#pragma once

#include <string>
#include <string_view>

#include "common/json.h"
#include "common/result.h"
#include "platform/secret_store.h"

namespace vz::credentials {

inline constexpr std::string_view kConnectorTarget = "VeraroZuzova/BiometricConnector";
inline constexpr std::string_view kConnectorLabel = "Veraro Zuzova HR Connector";
inline constexpr std::size_t kMaxCredentialBytes = 2048;

// Stores the credential, then overwrites every byte of `credential` with zero, whether or not
// the store succeeded.
Result<Json> save_connector_credential(std::string& credential, platform::SecretStore& keyring);
// null when nothing is stored; else the text.
Result<Json> load_connector_credential(platform::SecretStore& keyring);
// null, also when nothing was stored.
Result<Json> clear_connector_credential(platform::SecretStore& keyring);

}  // namespace vz::credentials
