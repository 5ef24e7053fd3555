// The three credential operations over a SecretStore.
#include "credentials/connector_credential.h"

#include "common/secure_bytes.h"
#include "common/utf8.h"

namespace vz::credentials {

// Saves, reads and removes one credential in the SecretStore it is given, under the same target
// each time, so a load looks where a save wrote. A failure of the store comes back with the
// store's own error added to the message.
Result<Json> save_connector_credential(std::string& credential, platform::SecretStore& keyring) {
  if (credential.empty() || credential.size() > kMaxCredentialBytes) {
    wipe_text(credential);
    return fail("Invalid biometric connector credential.");
  }
  Status stored = keyring.store(kConnectorTarget, kConnectorLabel, credential);
  // Stands before the check of `stored`, so both returns below leave the caller's text wiped.
  wipe_text(credential);
  if (!stored) {
    return fail("Unable to save the trusted connector in the system keyring: " + stored.error());
  }
  return Json(nullptr);
}

Result<Json> load_connector_credential(platform::SecretStore& keyring) {
  auto found = keyring.lookup(kConnectorTarget);
  if (!found) {
    return fail("Unable to read the trusted connector from the system keyring: " + found.error());
  }
  // A lookup can succeed and find nothing, which is an answer (null) and not an error.
  if (!found->has_value()) return Json(nullptr);
  const std::string_view text = (*found)->view();
  // JSON text has to be UTF-8, so other bytes are refused here, before they reach a reply.
  if (!utf8::is_valid(text)) return fail("The trusted biometric connector credential is invalid.");
  return Json(std::string(text));
}

Result<Json> clear_connector_credential(platform::SecretStore& keyring) {
  Status removed = keyring.remove(kConnectorTarget);
  if (!removed) {
    return fail("Unable to remove the trusted connector from the system keyring: " +
                removed.error());
  }
  return Json(nullptr);
}

}  // namespace vz::credentials
