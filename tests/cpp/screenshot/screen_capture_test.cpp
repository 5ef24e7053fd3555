// The canvas of all monitors: its box, where each monitor lands, and every way it fails.
#include "screenshot/screen_capture.h"

#include <gtest/gtest.h>

#include "fake_screen.h"

namespace vz {
namespace {

using testing::FakeMonitor;
using testing::FakeScreen;
using testing::monitor;

std::uint8_t shade_at(const ScreenCapture& c, std::uint32_t x, std::uint32_t y) {
  return c.image.row(y)[4 * x];
}
std::uint8_t alpha_at(const ScreenCapture& c, std::uint32_t x, std::uint32_t y) {
  return c.image.row(y)[4 * x + 3];
}

TEST(CaptureScreen, SideBySideMonitorsLeaveTheUncoveredStripBlack) {
  FakeScreen screen;
  screen.monitors_ = {monitor(0, 0, 1920, 1080, 100), monitor(1920, 0, 1280, 1024, 200)};
  auto c = capture_screen(screen);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->origin_x, 0);
  EXPECT_EQ(c->origin_y, 0);
  EXPECT_EQ(c->width, 3200u);
  EXPECT_EQ(c->height, 1080u);
  EXPECT_EQ(c->image.width, 3200u);
  EXPECT_EQ(c->image.height, 1080u);
  EXPECT_EQ(shade_at(*c, 1919, 1079), 100);
  EXPECT_EQ(shade_at(*c, 1920, 0), 200);
  EXPECT_EQ(shade_at(*c, 3199, 1023), 200);
  // Rows 1024..1079 of columns 1920..3199: transparent black.
  EXPECT_EQ(shade_at(*c, 1920, 1024), 0);
  EXPECT_EQ(alpha_at(*c, 3199, 1079), 0);
}

TEST(CaptureScreen, AMonitorLeftOfThePrimaryMovesTheOrigin) {
  FakeScreen screen;
  screen.monitors_ = {monitor(0, 0, 100, 80, 50), monitor(-60, 20, 60, 40, 150),
                      monitor(5, 5, 0, 10, 99)};  // zero width: ignored, never captured
  auto c = capture_screen(screen);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->origin_x, -60);
  EXPECT_EQ(c->origin_y, 0);
  EXPECT_EQ(c->width, 160u);
  EXPECT_EQ(c->height, 80u);
  EXPECT_EQ(shade_at(*c, 0, 20), 150);
  EXPECT_EQ(shade_at(*c, 59, 59), 150);
  EXPECT_EQ(alpha_at(*c, 0, 19), 0);
  EXPECT_EQ(shade_at(*c, 60, 0), 50);
  EXPECT_EQ(screen.captures, 2);
}

TEST(CaptureScreen, ACaptureOfAnotherSizeIsResizedToTheMonitor) {
  FakeScreen screen;
  FakeMonitor small = monitor(0, 0, 64, 48, 120);
  small.captured_size = std::pair{32u, 24u};
  screen.monitors_ = {small, monitor(64, 0, 10, 10, 30)};
  auto c = capture_screen(screen);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->width, 74u);
  EXPECT_EQ(shade_at(*c, 63, 47), 120);
  EXPECT_EQ(shade_at(*c, 64, 0), 30);
}

struct FailureCase {
  std::string name;
  std::vector<FakeMonitor> monitors;
  bool list_fails;
};

class CaptureScreenFails : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CaptureScreenFails, ReturnsNothing) {
  FakeScreen screen;
  screen.monitors_ = GetParam().monitors;
  screen.list_fails = GetParam().list_fails;
  EXPECT_FALSE(capture_screen(screen));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CaptureScreenFails,
    ::testing::Values(
        FailureCase{"list", {}, true}, FailureCase{"none", {}, false},
        FailureCase{"only_zero_sized", {monitor(0, 0, 0, 0), monitor(0, 0, 5, 0)}, false},
        FailureCase{
            "one_capture_fails", {monitor(0, 0, 10, 10), monitor(10, 0, 10, 10, 0, true)}, false},
        // A box wider than 4294967295 pixels.
        FailureCase{"box_too_wide",
                    {monitor(-2147483647 - 1, 0, 10, 10), monitor(2147483647, 0, 4294967295u, 10)},
                    false},
        // Fits in 32 bits per side but not in memory: a failure, not a crash.
        FailureCase{"box_too_large_for_memory",
                    {monitor(0, 0, 10, 10), monitor(2000000000, 2000000000, 10, 10)},
                    false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vz
