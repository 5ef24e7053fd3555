// The Secret Service (GNOME Keyring, KWallet...) through libsecret: items of the host's schema
// in the default collection, found by their `target` attribute.
#pragma once

#include "platform/secret_store.h"

namespace vz::platform {

// The one instance for the process. Its calls block until the service answers; they may run on
// any thread.
SecretStore& system_keyring();

}  // namespace vz::platform
