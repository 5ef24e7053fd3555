// Holds the keyring's worker, as a keyring call that gets no answer does, until released.
#pragma once

#include <future>
#include <memory>

#include "common/runtime.h"

namespace vz::testing {

class HeldKeyringLane {
 public:
  HeldKeyringLane() {
    auto started = std::make_shared<std::promise<void>>();
    auto start = started->get_future();
    runtime::spawn_keyring_task([started, hold = release_.get_future().share()] {
      started->set_value();
      hold.wait();
    });
    start.wait();
  }
  ~HeldKeyringLane() { release(); }
  HeldKeyringLane(const HeldKeyringLane&) = delete;
  HeldKeyringLane& operator=(const HeldKeyringLane&) = delete;
  void release() {
    if (!released_) release_.set_value();
    released_ = true;
  }

 private:
  std::promise<void> release_;
  bool released_ = false;
};

}  // namespace vz::testing
