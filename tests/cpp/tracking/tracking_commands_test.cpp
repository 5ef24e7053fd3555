// The tracking flag, the input counters as the commands show them, and the probes' answers
// through the dispatcher.
#include <gtest/gtest.h>

#include "call_recorder.h"
#include "commands/dispatch.h"
#include "tracking/activity_tracker.h"

namespace vz {
namespace {

using testing::CallRecorder;

// Runs tracking commands by name through the dispatcher and checks both their JSON text and the
// state they leave behind. run() sends an empty argument object, waits for the recorded answer and
// returns its text, so each test can compare or parse it directly. The tracking flag and the input
// counters outlive a single call.
std::string run(const std::string& name) {
  CallRecorder recorder;
  CommandCall call = recorder.call(name, Json::object());
  EXPECT_TRUE(dispatch_command(call));
  auto answer = recorder.wait();
  EXPECT_TRUE(answer && answer->ok) << name;
  return answer ? answer->text : "";
}

TEST(TrackingCommands, FlagFollowsTheLastCall) {
  EXPECT_EQ(run("start_tracking"), "null");
  EXPECT_TRUE(TRACKING_ACTIVE.load());
  EXPECT_EQ(run("start_tracking"), "null");
  EXPECT_EQ(run("stop_tracking"), "null");
  EXPECT_FALSE(TRACKING_ACTIVE.load());
  EXPECT_EQ(run("stop_tracking"), "null");
  EXPECT_FALSE(TRACKING_ACTIVE.load());
}

TEST(TrackingCommands, InputActivityReportsTheCountsWithoutTakingThem) {
  (void)take_input_counts();
  // Two equal reads follow the emptying above, so counts from earlier activity cannot show here.
  EXPECT_EQ(run("get_input_activity"), "[0,0]");
  EXPECT_EQ(run("get_input_activity"), "[0,0]");
  const InputCounts counts = take_input_counts();
  EXPECT_EQ(counts.clicks, 0u);
  EXPECT_EQ(counts.keys, 0u);
}

TEST(TrackingCommands, ProbesAlwaysAnswerInTheirShape) {
  const Json idle = Json::parse(run("get_idle_time"));
  EXPECT_TRUE(idle.is_number_unsigned()) << idle.dump();
  EXPECT_LE(idle.get<std::uint64_t>(), 4'294'967u);
  const Json window = Json::parse(run("get_active_window_info"));
  // Fatal, because the lines below index both elements.
  ASSERT_TRUE(window.is_array() && window.size() == 2) << window.dump();
  EXPECT_TRUE(window[0].is_string() && window[1].is_string());
  // Only the first string must be filled; the second may be empty.
  EXPECT_FALSE(window[0].get<std::string>().empty());
}

}  // namespace
}  // namespace vz
