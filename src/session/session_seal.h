// Protection of the session file at rest: AES-256-GCM under a per-user key kept in the keyring,
// in place of the Windows per-user data protection.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "common/secure_bytes.h"
#include "platform/secret_store.h"

namespace vz::session {

// The keyring item that holds the 32-byte key.
inline constexpr std::string_view kSessionKeyTarget = "VeraroZuzova/AuthSessionKey";
inline constexpr std::string_view kSessionKeyLabel = "Veraro Zuzova saved sign-in key";
inline constexpr std::size_t kKeySize = 32;

// True when the content is the plain JSON form: its first byte that is not a blank, tab, line
// feed or carriage return is "{" or "[". Sealed files never start that way.
bool is_plain_form(std::string_view content);

// "VZS1", a 12-byte random nonce, the ciphertext and the 16-byte tag; the magic is bound as
// additional data.
Result<std::string> seal_with_key(const SecureBytes& key, std::string_view plain);
Result<SecureBytes> open_with_key(const SecureBytes& key, std::string_view sealed);

// Seals with the user's key, creating and storing the key on first use.
Result<std::string> seal(std::string_view plain, platform::SecretStore& keyring);
// Opens with the user's key; never creates one.
Result<SecureBytes> open(std::string_view sealed, platform::SecretStore& keyring);

}  // namespace vz::session
