// A fixed pool of worker threads and the lanes beside it. None is ever destroyed: their threads
// end with the process, like the tasks on them (the screenshot loop runs for the life of the
// process).
#include "common/runtime.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace vz::runtime {
namespace {

class Pool {
 public:
  explicit Pool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
  }

  void push(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
      ++unfinished_;
    }
    ready_.notify_one();
  }

  // Waits until every task queued so far, and any queued meanwhile, has run, or `limit` has
  // passed; true when none is left.
  bool finish(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [this] { return unfinished_ == 0; });
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !queue_.empty(); });
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      task();
      task = nullptr;
      {
        std::lock_guard lock(mutex_);
        --unfinished_;
      }
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  std::size_t unfinished_ = 0;  // queued or running
  std::vector<std::thread> workers_;
};

Pool& pool() {
  // Leaked on purpose, like the lanes: joining workers at exit could wait on a task without end.
  static Pool* instance = new Pool(std::max(4u, std::thread::hardware_concurrency()));
  return *instance;
}

Pool& decode_lane() {
  // Half the cores, two at least: a burst of large messages is read side by side, and a message
  // of many megabytes does not hold the decode of a small one sent beside it for longer than the
  // order of the calls asks.
  static Pool* instance = new Pool(std::max(2u, std::thread::hardware_concurrency() / 2));
  return *instance;
}

Pool& output_lane() {
  static Pool* instance = new Pool(1);
  return *instance;
}

Pool& lifelong_lane() {
  static Pool* instance = new Pool(1);
  return *instance;
}

Pool& keyring_lane() {
  static Pool* instance = new Pool(1);
  return *instance;
}

Pool& file_lane() {
  static Pool* instance = new Pool(1);
  return *instance;
}

}  // namespace

void spawn(std::function<void()> task) { pool().push(std::move(task)); }

void spawn_decode_task(std::function<void()> task) { decode_lane().push(std::move(task)); }

namespace {

// Trims on a thread of its own once the asks have paused, and at the latest a while after the
// first one: a trim in the middle of a burst is undone by the burst's next buffers, and holds
// every thread that allocates meanwhile.
class Trimmer {
 public:
  Trimmer() : thread_([this] { run(); }) {}

  void ask() {
    const auto now = std::chrono::steady_clock::now();
    {
      std::lock_guard lock(mutex_);
      if (!asked_) first_ = now;
      asked_ = true;
      last_ = now;
    }
    wake_.notify_one();
  }

 private:
  static constexpr auto kQuiet = std::chrono::milliseconds(200);
  static constexpr auto kLatest = std::chrono::seconds(2);

  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return asked_; });
      for (;;) {
        const auto due = std::min(last_ + kQuiet, first_ + kLatest);
        if (std::chrono::steady_clock::now() >= due) break;
        wake_.wait_until(lock, due);
      }
      // Cleared first: memory freed while the trim runs asks for the next one.
      asked_ = false;
      lock.unlock();
      malloc_trim(0);
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool asked_ = false;
  std::chrono::steady_clock::time_point first_;
  std::chrono::steady_clock::time_point last_;
  std::thread thread_;
};

}  // namespace

void trim_memory_soon() {
  // Leaked on purpose, like the lanes.
  static Trimmer* trimmer = new Trimmer();
  trimmer->ask();
}

void spawn_output_task(std::function<void()> task) { output_lane().push(std::move(task)); }

void spawn_lifelong_task(std::function<void()> task) { lifelong_lane().push(std::move(task)); }

void spawn_keyring_task(std::function<void()> task) { keyring_lane().push(std::move(task)); }

void spawn_file_task(std::function<void()> task) { file_lane().push(std::move(task)); }

bool finish_file_tasks(std::chrono::milliseconds limit) { return file_lane().finish(limit); }

}  // namespace vz::runtime
