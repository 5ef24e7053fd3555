// The Secret Service (GNOME Keyring, KWallet...) through libsecret: items of the host's schema
// in the default collection, found by their `target` attribute.
#pragma once

#include <chrono>
#include <optional>

#include "platform/secret_store.h"

namespace vz::platform {

// Marks the keyring calls this thread makes while it lives as queued at `queued_at`: a call
// queued behind one that got no answer from the Secret Service fails at once with that one's
// cause (common/keyring_gate.h) instead of waiting out the D-Bus time-out again.
class QueuedKeyringCall {
 public:
  explicit QueuedKeyringCall(std::chrono::steady_clock::time_point queued_at);
  ~QueuedKeyringCall();
  QueuedKeyringCall(const QueuedKeyringCall&) = delete;
  QueuedKeyringCall& operator=(const QueuedKeyringCall&) = delete;

 private:
  std::optional<std::chrono::steady_clock::time_point> previous_;
};

// The one instance for the process. Its calls block until the service answers; they may run on
// any thread.
SecretStore& system_keyring();

}  // namespace vz::platform
