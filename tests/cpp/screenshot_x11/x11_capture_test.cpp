// Capture from a real X server: two RandR monitors on a wide Xvfb screen, known colours at
// known places, through MIT-SHM and through GetImage, and the canvas capture_screen builds.
#include "platform/x11_capture.h"

#include <gtest/gtest.h>

#include "screenshot/screen_capture.h"
#include "test_tools.h"
#include "x_server.h"

namespace vz {
namespace {

using testing::Painter;
using testing::XServer;

constexpr std::uint32_t kRoot = 0x203040, kRed = 0xff0000, kWhite = 0xffffff, kGreen = 0x00c000;

class X11Capture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new XServer;
    if (!server_->start("3200x1080", false)) return;
    // Monitor A takes the server's one output, so its automatic monitor goes; B is virtual.
    ready_ =
        testing::run_quiet({"xrandr", "--setmonitor", "A", "1920/508x1080/286+0+0", "screen"}) ==
            0 &&
        testing::run_quiet({"xrandr", "--setmonitor", "B", "1280/338x1024/270+1920+0", "none"}) ==
            0;
    painter_ = new Painter;
    painter_->picture(painter_->root(), 1, 1, {0x20, 0x30, 0x40});
    for (auto [x, y, w, h, colour] :
         {std::tuple{100, 100, 200, 150, kRed}, std::tuple{2000, 50, 100, 100, kWhite},
          std::tuple{1900, 500, 40, 20, kGreen}}) {  // across the seam of A and B
      painter_->map(painter_->window(x, y, w, h, colour));
    }
    painter_->sync();
  }
  static void TearDownTestSuite() {
    delete painter_;
    delete server_;
  }
  void SetUp() override { VZ_NEEDS(ready_, "Xvfb or xrandr"); }

  static XServer* server_;
  static Painter* painter_;
  static bool ready_;
};

XServer* X11Capture::server_ = nullptr;
Painter* X11Capture::painter_ = nullptr;
bool X11Capture::ready_ = false;

std::uint32_t rgb_at(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t x,
                     std::uint32_t y) {
  const std::uint8_t* p = rgba + (std::size_t{y} * width + x) * 4;
  return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

class X11CaptureModes : public X11Capture, public ::testing::WithParamInterface<bool> {};

TEST_P(X11CaptureModes, ListsTheMonitorsAndReadsTheirPixels) {
  auto source = platform::X11ScreenSource::open(GetParam());
  ASSERT_TRUE(source) << source.error();
  auto monitors = (*source)->monitors();
  ASSERT_TRUE(monitors) << monitors.error();
  ASSERT_EQ(monitors->size(), 2u);
  const auto& a = (*monitors)[0];
  const auto& b = (*monitors)[1];
  EXPECT_EQ(std::tuple(a.x, a.y, a.width, a.height), std::tuple(0, 0, 1920u, 1080u));
  EXPECT_EQ(std::tuple(b.x, b.y, b.width, b.height), std::tuple(1920, 0, 1280u, 1024u));

  auto shot_a = (*source)->capture(a);
  ASSERT_TRUE(shot_a) << shot_a.error();
  ASSERT_EQ(shot_a->rgba.size(), 1920u * 1080 * 4);
  EXPECT_EQ(rgb_at(shot_a->rgba.data(), 1920, 150, 150), kRed);
  EXPECT_EQ(rgb_at(shot_a->rgba.data(), 1920, 99, 99), kRoot);
  EXPECT_EQ(rgb_at(shot_a->rgba.data(), 1920, 1919, 510), kGreen);
  EXPECT_EQ(shot_a->rgba[3], 255);

  auto shot_b = (*source)->capture(b);
  ASSERT_TRUE(shot_b) << shot_b.error();
  EXPECT_EQ(rgb_at(shot_b->rgba.data(), 1280, 80, 50), kWhite);   // virtual 2000, 50
  EXPECT_EQ(rgb_at(shot_b->rgba.data(), 1280, 19, 519), kGreen);  // virtual 1939, 519
  EXPECT_EQ(rgb_at(shot_b->rgba.data(), 1280, 1279, 1023), kRoot);

  // A rectangle off the root is refused, not sent to the server.
  EXPECT_FALSE((*source)->capture({3000, 0, 400, 10}));
}

INSTANTIATE_TEST_SUITE_P(ShmAndGetImage, X11CaptureModes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "shm" : "get_image"; });

TEST_F(X11Capture, TheCanvasPutsEachMonitorInPlaceAndLeavesTheUncoveredPartBlack) {
  auto capture = capture_screen();
  ASSERT_TRUE(capture);
  EXPECT_EQ(capture->origin_x, 0);
  EXPECT_EQ(capture->origin_y, 0);
  EXPECT_EQ(capture->width, 3200u);
  EXPECT_EQ(capture->height, 1080u);
  const std::uint8_t* px = capture->image.pixels.data();
  EXPECT_EQ(rgb_at(px, 3200, 150, 150), kRed);
  EXPECT_EQ(rgb_at(px, 3200, 2050, 100), kWhite);
  EXPECT_EQ(rgb_at(px, 3200, 1920, 510), kGreen);
  EXPECT_EQ(rgb_at(px, 3200, 3000, 500), kRoot);
  // Below monitor B the root has pixels, but no monitor shows them.
  EXPECT_EQ(rgb_at(px, 3200, 1920, 1024), 0u);
  EXPECT_EQ(rgb_at(px, 3200, 3199, 1079), 0u);
  EXPECT_EQ(px[(std::size_t{1079} * 3200 + 3199) * 4 + 3], 0);
}

}  // namespace
}  // namespace vz
