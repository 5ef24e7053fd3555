// Line writes to file descriptors 1 and 2 with SIGPIPE held back: a GUI program started with its
// output piped into a reader that has gone away must not be killed by its own log line.
#include "screenshot/screenshot_log.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <mutex>
#include <string>

namespace vz {
namespace {

void write_all(int fd, const std::string& text) {
  if (fcntl(fd, F_GETFD) == -1) return;  // no such stream
  sigset_t pipe_only;
  sigset_t previous;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &previous);
  sigset_t pending_before;
  sigpending(&pending_before);
  const bool was_pending = sigismember(&pending_before, SIGPIPE) == 1;

  std::size_t done = 0;
  bool broken = false;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      broken = errno == EPIPE;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (broken && !was_pending) {
    // Consume the SIGPIPE this write raised for this thread before unblocking it.
    const timespec zero{0, 0};
    sigtimedwait(&pipe_only, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

class StandardStreams final : public LogSink {
 public:
  void out(std::string_view line) override { write_line(STDOUT_FILENO, line); }
  void err(std::string_view line) override { write_line(STDERR_FILENO, line); }

 private:
  void write_line(int fd, std::string_view line) {
    std::string text(line);
    text.push_back('\n');
    std::lock_guard guard(mutex_);
    write_all(fd, text);
  }
  std::mutex mutex_;
};

}  // namespace

LogSink& standard_streams() {
  static StandardStreams streams;
  return streams;
}

}  // namespace vz
