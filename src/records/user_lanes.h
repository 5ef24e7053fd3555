// Runs the tasks of one key one at a time, in the order they were queued, on a pool that runs
// tasks in any order: a key's first task starts a drain on the pool that runs that key's tasks
// until none is left. Tasks of different keys run side by side; none waits for another key's.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace vz::records {

class UserLanes {
 public:
  using Task = std::function<void()>;
  using Spawn = std::function<void(Task)>;

  UserLanes(Spawn spawn, std::size_t max_waiting)
      : spawn_(std::move(spawn)), max_waiting_(max_waiting) {}

  // Queues `task` behind the key's earlier tasks; false (and nothing queued) when the key already
  // has `max_waiting` tasks waiting or running. Tasks must not throw.
  bool post(const std::string& key, Task task) {
    {
      std::lock_guard lock(mutex_);
      std::deque<Task>& queue = queues_[key];
      if (queue.size() >= max_waiting_) return false;
      queue.push_back(std::move(task));
      if (queue.size() > 1) return true;  // a drain is under way and will reach it
    }
    spawn_([this, key] { drain(key); });
    return true;
  }

 private:
  void drain(const std::string& key) {
    for (;;) {
      Task task;
      {
        std::lock_guard lock(mutex_);
        task = std::move(queues_[key].front());
      }
      task();
      std::lock_guard lock(mutex_);
      std::deque<Task>& queue = queues_[key];
      queue.pop_front();
      if (queue.empty()) {
        queues_.erase(key);
        return;
      }
    }
  }

  Spawn spawn_;
  std::size_t max_waiting_;
  std::mutex mutex_;
  std::map<std::string, std::deque<Task>> queues_;
};

}  // namespace vz::records
