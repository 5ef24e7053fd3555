// screenshot_loop: the one long-lived task that takes two or three screenshots per cycle at
// random moments while the loop is enabled and work time is tracked, and the switch the two
// commands use to steer it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "commands/command_call.h"
#include "screenshot/screenshot_log.h"
#include "screenshot/shot.h"

namespace vz {

// Set by start_screenshot_loop, cleared by stop_screenshot_loop.
extern std::atomic<bool> SCREENSHOT_LOOP_ENABLED;
// Set once, by the start_screenshot_loop that spawns the task; never cleared.
extern std::atomic<bool> SCREENSHOT_LOOP_STARTED;

constexpr std::uint64_t kIdleCheckSeconds = 5;
constexpr std::uint64_t kCycleSeconds = 600;
constexpr std::uint64_t kShortestWaitSeconds = 120;
// The longest shot owner start_screenshot_loop takes, in characters.
constexpr std::size_t kMaxShotOwnerLength = 256;

struct LoopDeps {
  // The loop is active: enabled and tracking, read afresh at every check.
  std::function<bool()> active;
  std::function<void(std::uint64_t seconds)> sleep;
  // A whole number drawn uniformly from lo to hi, both included.
  std::function<std::uint64_t(std::uint64_t lo, std::uint64_t hi)> uniform;
  // Takes shot k (1-based) of the cycle; its outcome does not matter to the schedule.
  std::function<void(int k)> take_shot;
  LogSink* log = nullptr;
};

// Reads SCREENSHOT_LOOP_ENABLED first and TRACKING_ACTIVE only when it is set.
bool screenshot_loop_active();

// Real sleeps, a random engine seeded from the system, shots on the real screen emitting
// through `app`, the standard streams.
LoopDeps default_loop_deps(AppHandlePtr app);

// Runs cycles for ever; returns only if a dependency throws (which the program's never do).
[[noreturn]] void screenshot_loop(const LoopDeps& deps);

// The shot owner and the folder of the latest start, read together (a start sets them together).
ShotOwner current_shot_owner();

// What a start_screenshot_loop call did to the switch.
struct StartOutcome {
  std::string folder;  // the sanitised user folder now stored
  bool spawn = false;  // this call won the one start: it must spawn the task
};

// The flags the commands steer; the program's one instance uses the two flags above.
class LoopSwitch {
 public:
  LoopSwitch(std::atomic<bool>& enabled, std::atomic<bool>& started)
      : enabled_(enabled), started_(started) {}
  // Stores the folder and the shot owner (absent: none, the empty text), enables the loop and
  // claims the one spawn.
  StartOutcome start(const std::optional<std::string>& user_name,
                     const std::optional<std::string>& shot_owner = std::nullopt);
  void stop();

 private:
  std::atomic<bool>& enabled_;
  std::atomic<bool>& started_;
};

LoopSwitch& screenshot_loop_switch();

}  // namespace vz
