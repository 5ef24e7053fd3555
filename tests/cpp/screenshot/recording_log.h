// A log sink that keeps every line with its stream, for tests.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "screenshot/screenshot_log.h"

namespace vz::testing {

class RecordingLog final : public LogSink {
 public:
  void out(std::string_view line) override { add("out", line); }
  void err(std::string_view line) override { add("err", line); }
  // "out: text" / "err: text", in order.
  std::vector<std::string> lines() const {
    std::lock_guard guard(mutex_);
    return lines_;
  }

 private:
  void add(const char* stream, std::string_view line) {
    std::lock_guard guard(mutex_);
    lines_.push_back(std::string(stream) + ": " + std::string(line));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace vz::testing
