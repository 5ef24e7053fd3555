// The keyring as the host's stores see it: one secret per target name, found by that name. The
// real one is the Secret Service (secret_service.h); tests use an in-memory one.
#pragma once

#include <optional>
#include <string_view>

#include "common/result.h"
#include "common/secure_bytes.h"

namespace vz::platform {

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // The secret stored under `target`; nothing when there is none.
  virtual Result<std::optional<SecureBytes>> lookup(std::string_view target) = 0;
  // Stores `secret` under `target`, replacing an earlier one; `label` is what keyring tools show.
  virtual Status store(std::string_view target, std::string_view label,
                       std::string_view secret) = 0;
  // Removes the secret of `target`; success when there was none. An item that is still there
  // afterwards (for example in a locked collection) is an error.
  virtual Status remove(std::string_view target) = 0;
};

}  // namespace vz::platform
