// One shot end to end with fake screen, windows and upload: what is blurred in the JPEG that
// leaves, its size, the event and every line.
#include "screenshot/shot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>

#include "fake_app_handle.h"
#include "jpeg_decode.h"
#include "recording_log.h"
#include "screenshot/screenshot_loop.h"

namespace vz {
namespace {

using platform::TopLevelWindow;
using testing::DecodedJpeg;
using ::testing::ElementsAre;
using testing::FakeAppHandle;
using testing::RecordingLog;

constexpr std::uint32_t kW = 480, kH = 320;  // scaled: 360 × 240
constexpr std::string_view kCaptureFailed =
    "err: Screenshot capture failed (capture_screen returned None) — this can also indicate a "
    "missing/incomplete TCC grant even when CGPreflightScreenCaptureAccess reports true";

// Fine noise everywhere, so blurred and sharp parts differ plainly.
ScreenCapture noise_capture(std::uint32_t w = kW, std::uint32_t h = kH) {
  ScreenCapture c;
  c.image = RgbaImage::create(w, h).value();
  std::mt19937 rng(42);
  for (std::size_t i = 0; i < c.image.pixels.size(); i += 4) {
    const auto v = static_cast<std::uint8_t>(rng() % 2 ? 230 : 25);
    c.image.pixels[i] = c.image.pixels[i + 1] = c.image.pixels[i + 2] = v;
    c.image.pixels[i + 3] = 255;
  }
  c.origin_x = -100;  // a virtual screen that does not start at 0
  c.origin_y = 0;
  c.width = w;
  c.height = h;
  return c;
}

// Mean absolute difference of horizontal neighbours (red channel) over a box of the JPEG.
double high_frequency_energy(const DecodedJpeg& j, std::uint32_t x0, std::uint32_t y0,
                             std::uint32_t x1, std::uint32_t y1) {
  double sum = 0.0;
  std::size_t n = 0;
  for (std::uint32_t y = y0; y < y1; ++y) {
    for (std::uint32_t x = x0; x + 1 < x1; ++x, ++n) {
      sum += std::abs(int{j.at(x + 1, y, 0)} - int{j.at(x, y, 0)});
    }
  }
  return sum / static_cast<double>(n);
}

struct Uploaded {
  std::string jpeg;
  std::string folder;
  std::int64_t ms = 0;
};

struct Fixture {
  std::shared_ptr<FakeAppHandle> app = std::make_shared<FakeAppHandle>();
  RecordingLog log;
  std::vector<Uploaded> uploads;
  int counts_taken = 0;
  std::optional<ScreenCapture> capture = noise_capture();
  Result<std::vector<TopLevelWindow>> windows = std::vector<TopLevelWindow>{};
  platform::ActiveWindow foreground{"Code", "notes.txt"};
  Result<std::string> upload_result = std::string("https://media.test/v1/a.jpg");

  ShotDeps deps() {
    ShotDeps d;
    d.capture_screen = [this] { return capture; };
    d.active_window = [this] { return foreground; };
    d.list_windows = [this] { return windows; };
    d.now_ms = [] { return std::int64_t{1796083200123}; };
    d.owner = [] { return ShotOwner{"", "jane_doe"}; };
    d.upload = [this](std::string_view jpeg, const std::string& folder, std::int64_t ms) {
      uploads.push_back({std::string(jpeg), folder, ms});
      return upload_result;
    };
    d.take_input_counts = [this] {
      ++counts_taken;
      return InputCounts{};
    };
    d.app = app;
    return d;
  }
  DecodedJpeg uploaded_jpeg() {
    EXPECT_EQ(uploads.size(), 1u);
    auto decoded = testing::decode_jpeg(uploads.at(0).jpeg);
    EXPECT_TRUE(decoded);
    return *decoded;
  }
};

// On the scaled image: the window's mapped box and a box well away from it.
struct Boxes {
  double inside, outside;
};

Boxes energies(const DecodedJpeg& j) {
  // The window below covers virtual x 100..260 (canvas 200..360), y 40..200: on the scaled
  // image 150..270 × 30..150, blurred with an 8-pixel margin. Look inside, short of its edges.
  return Boxes{high_frequency_energy(j, 160, 40, 260, 140),
               high_frequency_energy(j, 10, 170, 110, 235)};
}

TEST(Shot, ASensitiveWindowIsBlurredWhereItStandsAndNowhereElse) {
  Fixture f;
  f.windows = std::vector<TopLevelWindow>{
      {"Firefox", "WhatsApp Web", 100, 40, 160, 160, false},
      {"xterm", "build", -100, 0, 480, 320, false}};  // not sensitive: no blur
  take_shot(f.deps(), f.log);
  const DecodedJpeg j = f.uploaded_jpeg();
  EXPECT_EQ(j.width, 360u);  // 75 % of 480 × 320
  EXPECT_EQ(j.height, 240u);
  const Boxes e = energies(j);
  EXPECT_LT(e.inside, 2.0);
  EXPECT_GT(e.outside, 20.0);
  EXPECT_THAT(f.log.lines(),
              ElementsAre("out: Uploaded screenshot to Cloudinary and emitted event (app: Code, "
                          "clicks: 0, keys: 0)"));
}

struct WholeCase {
  std::string name;
  bool list_fails;
  platform::ActiveWindow foreground;
  bool blurred;
  std::vector<std::string> lines;
};

class ShotWholeImage : public ::testing::TestWithParam<WholeCase> {};

TEST_P(ShotWholeImage, BlursEverythingOnlyWhenTheListFailsOrTheForegroundIsSensitive) {
  const WholeCase& c = GetParam();
  Fixture f;
  if (c.list_fails) f.windows = fail("the window manager publishes no _NET_CLIENT_LIST\n");
  f.foreground = c.foreground;
  take_shot(f.deps(), f.log);
  const Boxes e = energies(f.uploaded_jpeg());
  if (c.blurred) {
    EXPECT_LT(e.inside, 2.0);
    EXPECT_LT(e.outside, 2.0);
  } else {
    EXPECT_GT(e.inside, 20.0);
    EXPECT_GT(e.outside, 20.0);
  }
  EXPECT_EQ(f.log.lines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShotWholeImage,
    ::testing::Values(
        WholeCase{"list_fails",
                  true,
                  {"Code", "x"},
                  true,
                  {"err: Visible-window detection failed; blurring the full screenshot: the "
                   "window manager publishes no _NET_CLIENT_LIST ",
                   "out: Uploaded screenshot to Cloudinary and emitted event (app: Code, clicks: "
                   "0, keys: 0)"}},
        WholeCase{"sensitive_foreground_unlisted",
                  false,
                  {"chromium", "Facebook"},
                  true,
                  {"out: Uploaded screenshot to Cloudinary and emitted event (app: chromium, "
                   "clicks: 0, keys: 0)"}},
        WholeCase{"nothing_sensitive",
                  false,
                  {"Code", "notes"},
                  false,
                  {"out: Uploaded screenshot to Cloudinary and emitted event (app: Code, clicks: "
                   "0, keys: 0)"}}),
    [](const auto& info) { return info.param.name; });

TEST(Shot, SuccessEmitsThePayloadInItsKeyOrder) {
  Fixture f;
  f.foreground = {"Slack\n", "t"};
  take_shot(f.deps(), f.log);
  ASSERT_EQ(f.uploads.size(), 1u);
  EXPECT_EQ(f.uploads[0].folder, "jane_doe");
  EXPECT_EQ(f.uploads[0].ms, 1796083200123);
  const auto events = f.app->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].first, "screenshot-captured");
  EXPECT_EQ(to_compact_json(events[0].second),
            "{\"app\":\"Slack\\n\",\"clicks\":0,\"cloudinary_url\":\"https://media.test/v1/a.jpg\","
            "\"keys\":0,\"path\":\"https://media.test/v1/a.jpg\",\"timestamp\":1796083200123,"
            "\"owner\":\"\"}");
  EXPECT_EQ(f.counts_taken, 1);
  // The payload keeps the name; the log line cannot be broken by it.
  EXPECT_THAT(f.log.lines(), ElementsAre("out: Uploaded screenshot to Cloudinary and emitted "
                                         "event (app: Slack , clicks: 0, keys: 0)"));
}

TEST(Shot, AShotUnderWayAcrossAStopAndAnotherStartKeepsItsOwnerAndFolder) {
  std::atomic<bool> enabled{false}, started{true};
  LoopSwitch sw(enabled, started);
  sw.start(std::string("Jane Doe"), std::string("employee-7"));
  Fixture f;
  ShotDeps deps = f.deps();
  deps.owner = [] { return current_shot_owner(); };
  deps.upload = [&](std::string_view, const std::string& folder, std::int64_t) {
    // The employee signs out and an HR user signs in and starts while the upload is under way.
    sw.stop();
    sw.start(std::string("Hr Officer"), std::string("hr-2"));
    f.uploads.push_back({"", folder, 0});
    return Result<std::string>(std::string("https://media.test/v1/b.jpg"));
  };
  take_shot(deps, f.log);
  ASSERT_EQ(f.uploads.size(), 1u);
  EXPECT_EQ(f.uploads[0].folder, "Jane_Doe");
  const auto events = f.app->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].second["owner"], "employee-7");

  // The next shot is the second user's; a start without an owner gives the empty text.
  take_shot(deps, f.log);
  EXPECT_EQ(f.app->events().at(1).second["owner"], "hr-2");
  sw.start(std::string("x"));
  EXPECT_EQ(current_shot_owner().owner, "");
  EXPECT_EQ(current_shot_owner().folder, "x");
}

TEST(Shot, AFailedUploadEmitsNothingAndTakesNoCounts) {
  Fixture f;
  f.upload_result = fail("Cloudinary upload failed: {\"error\":\r\n\"denied\"}");
  take_shot(f.deps(), f.log);
  EXPECT_TRUE(f.app->events().empty());
  EXPECT_EQ(f.counts_taken, 0);
  EXPECT_THAT(f.log.lines(),
              ElementsAre("err: Cloudinary upload failed; screenshot was not saved locally or "
                          "emitted: Cloudinary upload failed: {\"error\":  \"denied\"}"));
}

struct EarlyEnd {
  std::string name;
  std::optional<ScreenCapture> capture;
  std::string line;
};

class ShotEndsEarly : public ::testing::TestWithParam<EarlyEnd> {};

TEST_P(ShotEndsEarly, WithItsOneLineAndNoUpload) {
  Fixture f;
  f.capture = GetParam().capture;
  take_shot(f.deps(), f.log);
  EXPECT_TRUE(f.uploads.empty());
  EXPECT_TRUE(f.app->events().empty());
  EXPECT_THAT(f.log.lines(), ElementsAre(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShotEndsEarly,
    ::testing::Values(EarlyEnd{"no_capture", std::nullopt, std::string(kCaptureFailed)},
                      // Scaled to 0 × 0: nothing to encode.
                      EarlyEnd{"one_pixel", noise_capture(1, 1), "err: JPEG encoding failed"},
                      // 75 % of 87400 is 65550, beyond what a JPEG can hold.
                      EarlyEnd{"too_wide", noise_capture(87400, 4), "err: JPEG encoding failed"}),
    [](const auto& info) { return info.param.name; });

TEST(ScaledSize, IsComputedWithoutWrapping) {
  EXPECT_EQ(scaled_size(1920), 1440u);
  EXPECT_EQ(scaled_size(1081), 810u);
  EXPECT_EQ(scaled_size(1), 0u);
  // 32-bit arithmetic would wrap here (4294967295 × 75 overflows).
  EXPECT_EQ(scaled_size(4294967295u), 3221225471u);
}

}  // namespace
}  // namespace vz
