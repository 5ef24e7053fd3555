// Holds every worker of the runtime's pool with a task that does not end until released (or the
// holder goes), as long report saves would.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "common/runtime.h"

namespace vz::testing {

class BusyPool {
 public:
  // Returns once every worker runs one of its tasks (at most 20 s; busy() says whether).
  BusyPool() {
    std::shared_future<void> held = release_.get_future().share();
    for (int i = 0; i < workers_; ++i) {
      runtime::spawn([held, busy = busy_] {
        busy->fetch_add(1);
        held.wait();
        busy->fetch_sub(1);
      });
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!busy() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~BusyPool() { release(); }

  bool busy() const { return busy_->load() == workers_; }
  void release() {
    if (released_) return;
    released_ = true;
    release_.set_value();
  }

 private:
  // The pool has at least four workers, and one a core beyond that.
  const int workers_ = static_cast<int>(std::max(4u, std::thread::hardware_concurrency()));
  std::promise<void> release_;
  std::shared_ptr<std::atomic<int>> busy_ = std::make_shared<std::atomic<int>>(0);
  bool released_ = false;
};

}  // namespace vz::testing
