// An application handle for tests: folders of the test's choosing and a record of emitted events.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_call.h"

namespace vz::testing {

// Stands in for the application in tests: it hands out folders that the test assigns and records
// the events that code under test emits. A folder left empty makes its getter fail, so a test can
// provoke that error by assigning nothing. The event list is locked, but the folder fields aren't,
// so set them before other threads use the handle.
class FakeAppHandle final : public AppHandle {
 public:
  std::filesystem::path data_dir;
  std::filesystem::path downloads;
  std::filesystem::path documents;

  void emit(const std::string& event, const Json& payload) const override {
    std::lock_guard lock(mutex_);
    events_.emplace_back(event, payload);
  }
  Result<std::filesystem::path> app_data_dir() const override { return pick(data_dir); }
  Result<std::filesystem::path> download_dir() const override { return pick(downloads); }
  Result<std::filesystem::path> document_dir() const override { return pick(documents); }

  std::vector<std::pair<std::string, Json>> events() const {
    // The copy is made while the lock is held, so the caller can go through it while other threads
    // still emit.
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  static Result<std::filesystem::path> pick(const std::filesystem::path& p) {
    if (p.empty()) return fail("unknown path");
    return p;
  }
  // The interface makes emit const, so the lock and the list must be mutable for it to record
  // anything.
  mutable std::mutex mutex_;
  mutable std::vector<std::pair<std::string, Json>> events_;
};

}  // namespace vz::testing
