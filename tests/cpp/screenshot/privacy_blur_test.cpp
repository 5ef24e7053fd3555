// Which windows are sensitive, where their rectangles land on the scaled image, and how far a
// region blur reaches.
#include "screenshot/privacy_blur.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

using platform::TopLevelWindow;

struct AppCase {
  std::string app;
  std::string title;
  bool sensitive;
};

class IsSensitiveApp : public ::testing::TestWithParam<AppCase> {};

TEST_P(IsSensitiveApp, MatchesTheKeywordsInAsciiLowerCase) {
  EXPECT_EQ(is_sensitive_app(GetParam().app, GetParam().title), GetParam().sensitive)
      << GetParam().app << " / " << GetParam().title;
}

INSTANTIATE_TEST_SUITE_P(
    Table, IsSensitiveApp,
    ::testing::Values(AppCase{"WhatsApp", "", true}, AppCase{"Firefox", "(3) wHaTsApP Web", true},
                      AppCase{"chromium", "Instagram • Photos", true},
                      AppCase{"chromium", "Log in to FACEBOOK", true},
                      AppCase{"Whats App", "whats app", false},
                      AppCase{"xterm", "grep facebok", false},
                      // Non-ASCII letters are not folded: a Turkish dotted capital İ stays.
                      AppCase{"x", "\xC4\xB0nstagram", false}, AppCase{"", "", false}));

ScreenCapture capture_box(std::int32_t ox, std::int32_t oy, std::uint32_t w, std::uint32_t h) {
  ScreenCapture c;
  c.origin_x = ox;
  c.origin_y = oy;
  c.width = w;
  c.height = h;
  return c;
}

TopLevelWindow window(std::string title, std::int32_t x, std::int32_t y, std::uint32_t w,
                      std::uint32_t h, bool minimized = false) {
  return TopLevelWindow{"app", std::move(title), x, y, w, h, minimized};
}

struct RegionCase {
  std::string name;
  ScreenCapture capture;
  std::uint32_t sw, sh;
  std::vector<TopLevelWindow> windows;
  std::vector<BlurRect> expected;
};

class FindSensitiveWindowRegions : public ::testing::TestWithParam<RegionCase> {};

TEST_P(FindSensitiveWindowRegions, ClipsAndMapsOutward) {
  const RegionCase& c = GetParam();
  auto rects = find_sensitive_window_regions(
      c.capture, c.sw, c.sh, [&] { return Result<std::vector<TopLevelWindow>>(c.windows); });
  ASSERT_TRUE(rects);
  EXPECT_EQ(*rects, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindSensitiveWindowRegions,
    ::testing::Values(
        // fx = 0.75: columns 100..1001 → ⌊75⌋ .. ⌈750.75⌉ = 751.
        RegionCase{"mapped",
                   capture_box(0, 0, 3200, 1080),
                   2400,
                   810,
                   {window("WhatsApp", 100, 0, 901, 100)},
                   {BlurRect{75, 0, 676, 75}}},
        RegionCase{"minimised and empty skipped",
                   capture_box(0, 0, 100, 100),
                   75,
                   75,
                   {window("whatsapp", 0, 0, 50, 50, true), window("whatsapp", 0, 0, 0, 50),
                    window("notes", 0, 0, 50, 50)},
                   {}},
        RegionCase{"clipped to the box",
                   capture_box(0, 0, 100, 100),
                   75,
                   75,
                   {window("facebook", -40, 90, 80, 40)},
                   {BlurRect{0, 67, 30, 8}}},
        RegionCase{"wholly outside",
                   capture_box(0, 0, 100, 100),
                   75,
                   75,
                   {window("facebook", 100, 0, 20, 20), window("facebook", -20, -20, 20, 20)},
                   {}},
        // A monitor left of the primary: origin −1280, the window at virtual 0 lands at 960.
        RegionCase{"negative origin",
                   capture_box(-1280, 0, 3200, 1080),
                   2400,
                   810,
                   {window("instagram", 0, 0, 100, 100)},
                   {BlurRect{960, 0, 75, 75}}},
        RegionCase{"window order kept",
                   capture_box(0, 0, 40, 40),
                   30,
                   30,
                   {window("instagram b", 20, 20, 20, 20), window("instagram a", 0, 0, 4, 4)},
                   {BlurRect{15, 15, 15, 15}, BlurRect{0, 0, 3, 3}}},
        RegionCase{
            "nothing scaled", capture_box(0, 0, 1, 1), 0, 0, {window("whatsapp", 0, 0, 1, 1)}, {}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST(FindSensitiveWindowRegions, PassesTheListersErrorOn) {
  auto rects = find_sensitive_window_regions(capture_box(0, 0, 10, 10), 7, 7, [] {
    return Result<std::vector<TopLevelWindow>>(fail("the window manager publishes nothing"));
  });
  ASSERT_FALSE(rects);
  EXPECT_EQ(rects.error(), "the window manager publishes nothing");
}

// Marks which pixels a region blur changed on a checkerboard (every pixel differs from its
// neighbours, so any blurred pixel changes).
std::vector<bool> changed_by(const BlurRect& rect, std::uint32_t w, std::uint32_t h) {
  RgbaImage image = RgbaImage::create(w, h).value();
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint8_t v = (x + y) % 2 ? 255 : 0;
      std::uint8_t* p = image.row(y) + 4 * x;
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  }
  const RgbaImage before = image;
  blur_region(image, rect);
  std::vector<bool> changed(std::size_t{w} * h);
  for (std::uint32_t i = 0; i < w * h; ++i) {
    changed[i] = image.pixels[4 * i] != before.pixels[4 * i];
  }
  return changed;
}

struct MarginCase {
  BlurRect rect;
  std::uint32_t x0, y0, x1, y1;  // the expected changed box, end exclusive
};

class BlurRegionMargin : public ::testing::TestWithParam<MarginCase> {};

TEST_P(BlurRegionMargin, GrowsByEightPixelsAndStopsAtTheEdges) {
  const MarginCase c = GetParam();
  const std::uint32_t w = 60, h = 50;
  const auto changed = changed_by(c.rect, w, h);
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
      ASSERT_EQ(changed[y * w + x], inside) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BlurRegionMargin,
    ::testing::Values(MarginCase{{20, 20, 10, 5}, 12, 12, 38, 33},
                      MarginCase{{0, 0, 5, 5}, 0, 0, 13, 13},        // corner: right and down only
                      MarginCase{{50, 40, 10, 10}, 42, 32, 60, 50},  // cut at the right edge
                      MarginCase{{4000000000u, 10, 4000000000u, 5}, 0, 0, 0, 0}));

}  // namespace
}  // namespace vz
