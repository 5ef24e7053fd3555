// A lock shared by test processes that use one session-wide resource (the keyring items, the X
// display's focus): ctest runs the test programs in parallel processes, and these must take turns.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace vz::testing {

class ProcessLock {
 public:
  // `name` and `scope` (for example the display or the bus address) name the lock file.
  ProcessLock(const std::string& name, const std::string& scope) {
    const std::size_t hash = std::hash<std::string>{}(scope);
    const auto file =
        std::filesystem::temp_directory_path() / ("vz-test-" + name + "-" + std::to_string(hash));
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~ProcessLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  ProcessLock(const ProcessLock&) = delete;
  ProcessLock& operator=(const ProcessLock&) = delete;

 private:
  int fd_ = -1;
};

// The turn on the keyring items of this session bus, for a test process that calls the real
// keyring (a save, a clear): the items are shared by every test program run under one bus. None
// without a session bus, where the keyring is not reached.
inline std::unique_ptr<ProcessLock> keyring_turn() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0') return nullptr;
  return std::make_unique<ProcessLock>("keyring", bus);
}

}  // namespace vz::testing
