// Where the screenshot task writes its lines: one plain line per step to standard output, one
// per failure to standard error.
#pragma once

#include <string_view>

namespace vz {

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void out(std::string_view line) = 0;
  virtual void err(std::string_view line) = 0;
};

// The process's standard streams. Each line is written whole with its line feed; a stream that
// is closed, or a pipe nobody reads any more, drops the line without ending the process.
LogSink& standard_streams();

}  // namespace vz
