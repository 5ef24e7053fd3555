// The idle and foreground-window probes against a real X server (Xvfb with openbox, as
// scripts/with-test-env.sh starts them). Skipped without a display (see test_tools.h).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "call_recorder.h"
#include "commands/dispatch.h"
#include "platform/active_window.h"
#include "platform/idle_time.h"
#include "process_lock.h"
#include "test_tools.h"
#include "x11_test_display.h"

namespace vz {
namespace {

using testing::eventually;
using testing::TestDisplay;

Json run(const std::string& name) {
  testing::CallRecorder recorder;
  CommandCall call = recorder.call(name, Json::object());
  EXPECT_TRUE(dispatch_command(call));
  auto answer = recorder.wait();
  EXPECT_TRUE(answer && answer->ok);
  return answer ? Json::parse(answer->text) : Json();
}

class X11Probes : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    VZ_NEEDS(display != nullptr && *display != '\0', "an X display (with-test-env.sh starts one)");
    // Focus and input are shared by every test process on the display.
    lock_ = std::make_unique<testing::ProcessLock>("x11", display);
    x_ = std::make_unique<TestDisplay>();
    ASSERT_TRUE(x_->ok());
  }

  // Activates `w` until the probe sees `title` (another client may take the focus meanwhile).
  bool activate_until(xcb_window_t w, const std::string& title) {
    return eventually([&] {
      x_->activate(w);
      return platform::active_window().title == title;
    });
  }

  std::unique_ptr<testing::ProcessLock> lock_;
  std::unique_ptr<TestDisplay> x_;
};

TEST_F(X11Probes, InputResetsTheIdleTime) {
  VZ_NEEDS(test_tools::have_program("xdotool"), "xdotool");
  ASSERT_TRUE(eventually([] { return platform::idle_milliseconds().value_or(0) >= 1100; },
                         std::chrono::seconds(10)))
      << "the session never became idle";
  EXPECT_GE(run("get_idle_time").get<std::uint64_t>(), 1u);

  ASSERT_EQ(std::system("xdotool mousemove_relative -- 3 2"), 0);
  ASSERT_TRUE(eventually([] { return platform::idle_milliseconds().value_or(99999) < 1000; },
                         std::chrono::seconds(2)));
  EXPECT_EQ(run("get_idle_time").get<std::uint64_t>(), 0u);

  ASSERT_EQ(std::system("xdotool key shift"), 0);
  EXPECT_LT(platform::idle_milliseconds().value_or(99999), 1000u);
}

TEST_F(X11Probes, FocusedWindowComesBackWithTitleAndApplication) {
  const std::string title = "Quarterly report \xE2\x80\x94 \xC3\xBCn\xC3\xAF \xE2\x9C\x93";
  const xcb_window_t w = x_->create(TestDisplay::WindowProps()
                                        .title(title)
                                        .legacy_title("Quarterly report")
                                        .klass("VzProbeTest", "vzprobe"));
  ASSERT_TRUE(activate_until(w, title));
  Json reply = run("get_active_window_info");
  EXPECT_EQ(reply, Json::array({"VzProbeTest", title}));

  // A desktop entry for the class names the application from then on.
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && *data_home != '\0') {
    const std::filesystem::path apps = std::filesystem::path(data_home) / "applications";
    std::filesystem::create_directories(apps);
    std::ofstream(apps / "vz-probe-test.desktop")
        << "[Desktop Entry]\nType=Application\nName=Probe Test App\nStartupWMClass=VzProbeTest\n"
           "Exec=true\n";
    EXPECT_TRUE(eventually([&] { return platform::active_window().app_name == "Probe Test App"; }));
    std::filesystem::remove(apps / "vz-probe-test.desktop");
  }
  x_->destroy(w);
}

TEST_F(X11Probes, LegacyTitlesAndWindowsWithoutAClass) {
  // WM_NAME only, Latin-1.
  const xcb_window_t latin =
      x_->create(TestDisplay::WindowProps().legacy_title("Caf\xE9 menu").klass("VzLatin"));
  ASSERT_TRUE(activate_until(latin, "Caf\xC3\xA9 menu"));
  EXPECT_EQ(platform::active_window().app_name, "VzLatin");
  x_->destroy(latin);

  // No WM_CLASS: the executable of the window's process names it.
  const xcb_window_t bare = x_->create(
      TestDisplay::WindowProps().title("no class here").process(static_cast<uint32_t>(::getpid())));
  ASSERT_TRUE(activate_until(bare, "no class here"));
  EXPECT_EQ(platform::active_window().app_name, "vz_x11_tests");
  x_->destroy(bare);

  // A long title is cut to 254 UTF-16 units.
  const xcb_window_t long_title =
      x_->create(TestDisplay::WindowProps().title(std::string(400, 'x')).klass("VzLong"));
  ASSERT_TRUE(activate_until(long_title, std::string(254, 'x')));
  x_->destroy(long_title);
}

TEST_F(X11Probes, NoOrVanishedForegroundWindowIsUnknown) {
  const xcb_window_t w =
      x_->create(TestDisplay::WindowProps().title("short-lived").klass("VzGone"));
  x_->destroy(w);
  x_->force_active_property(w);  // the manager has not caught up: the id names nothing
  x_->sync();
  EXPECT_EQ(run("get_active_window_info"), Json::array({"Unknown", ""}));

  x_->force_active_property(XCB_WINDOW_NONE);  // the desktop in front
  x_->sync();
  EXPECT_EQ(run("get_active_window_info"), Json::array({"Unknown", ""}));

  // A window nobody can name (no class, no pid) is unknown too, title and all.
  const xcb_window_t anonymous = x_->create(TestDisplay::WindowProps().title("anonymous"));
  x_->force_active_property(anonymous);
  x_->sync();
  EXPECT_EQ(run("get_active_window_info"), Json::array({"Unknown", ""}));
  x_->destroy(anonymous);
}

TEST_F(X11Probes, DestroyingWindowsWhilePollingNeverEndsTheProcess) {
  std::atomic<bool> stop{false};
  std::atomic<int> polls{0};
  // The screenshot loop asks from a worker thread while the UI polls from the main thread.
  std::thread poller([&] {
    while (!stop.load()) {
      platform::ActiveWindow window = platform::active_window();
      (void)platform::idle_milliseconds();
      EXPECT_FALSE(window.app_name.empty());
      polls.fetch_add(1);
    }
  });
  for (int i = 0; i < 300; ++i) {
    const xcb_window_t w =
        x_->create(TestDisplay::WindowProps().title("flash " + std::to_string(i)).klass("VzFlash"));
    x_->activate(w);
    if (i % 2 == 0) x_->force_active_property(w);
    Json reply = run("get_active_window_info");
    EXPECT_TRUE(reply.is_array() && reply.size() == 2);
    x_->destroy(w);
    if (i % 3 == 0) x_->force_active_property(w);  // points at a window that is gone
  }
  x_->sync();
  stop.store(true);
  poller.join();
  EXPECT_GT(polls.load(), 0);
  // Still answering afterwards.
  const xcb_window_t last =
      x_->create(TestDisplay::WindowProps().title("after the storm").klass("VzFlash"));
  EXPECT_TRUE(activate_until(last, "after the storm"));
  x_->destroy(last);
}

}  // namespace
}  // namespace vz
