// The window list of a real X server managed by openbox: names, titles, frames, minimised
// state, windows vanishing mid-list, and a whole shot whose sensitive window comes out blurred.
#include "platform/x11_windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <random>

#include "fake_app_handle.h"
#include "jpeg_decode.h"
#include "screenshot/shot.h"
#include "test_tools.h"
#include "x_server.h"

namespace vz {
namespace {

using platform::TopLevelWindow;
using testing::Painter;
using testing::XServer;

// Starts one Xvfb with openbox for the whole suite and compares what
// platform::list_top_level_windows() reports with windows that the tests create themselves over
// xcb. Each window is made by managed() or a Painter, and because openbox reacts in its own time,
// the tests poll with wait_for() before they judge a title or state. The last test goes further
// and runs take_shot() on that screen, catching the JPEG in a replaced upload. The server, its
// painter and the root picture are shared, so each test destroys the windows it made.
constexpr int kScreenW = 960, kScreenH = 600;

// Every pixel is dark or light grey, 25 or 230 in all three channels, so neighbours often differ
// sharply and a blur is easy to measure. The fixed seed gives the same picture on each run.
std::vector<std::uint8_t> noise(int w, int h, unsigned seed) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  std::mt19937 rng(seed);
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = rgb[i + 1] = rgb[i + 2] = rng() % 2 ? 230 : 25;
  }
  return rgb;
}

class X11Windows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new XServer;
    ready_ = server_->start(std::to_string(kScreenW) + "x" + std::to_string(kScreenH), true);
    if (ready_) {
      // Painter connects to whatever DISPLAY names and reads its first screen at once, so it can
      // only be built after start() has succeeded and set that variable.
      painter_ = new Painter;
      painter_->picture(painter_->root(), kScreenW, kScreenH, noise(kScreenW, kScreenH, 1));
      painter_->sync();
    }
  }
  static void TearDownTestSuite() {
    // The client connection closes before its server is stopped. Both pointers may still be null
    // here, which delete accepts.
    delete painter_;
    delete server_;
  }
  void SetUp() override { VZ_NEEDS(ready_, "Xvfb or openbox"); }

  // A managed window; waits until the window manager lists it.
  xcb_window_t managed(int w, int h, const std::string& wm_class, const std::string& net_name,
                       const std::string& wm_name = "") {
    // The properties go on before the window is mapped, so they are already there when openbox
    // first handles it.
    const xcb_window_t id = painter_->window(300, 150, w, h, 0x808080, true);
    if (!wm_class.empty()) painter_->text_property(id, "WM_CLASS", "STRING", wm_class);
    if (!net_name.empty()) painter_->text_property(id, "_NET_WM_NAME", "UTF8_STRING", net_name);
    if (!wm_name.empty()) painter_->text_property(id, "WM_NAME", "STRING", wm_name);
    // The window claims to belong to this test process, which lets the fallback test expect the
    // name of its own executable.
    const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
    xcb_change_property(painter_->connection(), XCB_PROP_MODE_REPLACE, id,
                        painter_->atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    painter_->map(id);
    painter_->sync();
    return id;
  }

  // The listed window whose title is `title`, once the condition holds (up to 5 seconds).
  std::optional<TopLevelWindow> wait_for(const std::string& title,
                                         const std::function<bool(const TopLevelWindow&)>& ok) {
    // 100 tries with 50 ms between them make the 5 seconds. A list that fails is simply tried
    // again.
    for (int i = 0; i < 100; ++i) {
      auto list = platform::list_top_level_windows();
      if (list) {
        for (const auto& w : *list) {
          if (w.title == title && ok(w)) return w;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }

  // The client area in root coordinates, asked of the server directly.
  std::tuple<int, int, int, int> client_area(xcb_window_t id) {
    xcb_connection_t* c = painter_->connection();
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    // A framed window has the frame as its parent, so the geometry's own x and y would be relative
    // to that. Translating the point 0,0 to the root gives the real screen position.
    auto* t = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, id, painter_->root(), 0, 0), nullptr);
    std::tuple<int, int, int, int> area{t->dst_x, t->dst_y, g->width, g->height};
    free(g);
    free(t);
    return area;
  }

  static XServer* server_;
  static Painter* painter_;
  static bool ready_;
};

XServer* X11Windows::server_ = nullptr;
Painter* X11Windows::painter_ = nullptr;
bool X11Windows::ready_ = false;

TEST_F(X11Windows, ListsNameTitleAndTheFramedRectangle) {
  const xcb_window_t id =
      managed(200, 120, std::string("whatsapp\0WhatsApp\0", 18), "Chat \xE2\x80\x94 WhatsApp");
  auto w = wait_for("Chat \xE2\x80\x94 WhatsApp", [](const auto&) { return true; });
  ASSERT_TRUE(w);
  EXPECT_EQ(w->app_name, "WhatsApp");
  EXPECT_FALSE(w->minimized);
  const auto [cx, cy, cw, ch] = client_area(id);
  // The rectangle holds the client and the frame around it (the title bar is above).
  EXPECT_LE(w->x, cx);
  EXPECT_LT(w->y, cy);
  EXPECT_GE(w->x + static_cast<int>(w->width), cx + cw);
  EXPECT_GE(w->y + static_cast<int>(w->height), cy + ch);
  xcb_destroy_window(painter_->connection(), id);
  painter_->sync();
}

TEST_F(X11Windows, FallsBackToWmNameAndTheExecutablesName) {
  // The byte E9 is é in Latin-1, the encoding of STRING properties, and must come back as the
  // UTF-8 pair C3 A9.
  const xcb_window_t id = managed(80, 60, "", "", "caf\xE9");
  auto w = wait_for("caf\xC3\xA9", [](const auto&) { return true; });
  ASSERT_TRUE(w);
  EXPECT_EQ(w->app_name, std::filesystem::read_symlink("/proc/self/exe").filename().string());
  xcb_destroy_window(painter_->connection(), id);
  painter_->sync();
}

TEST_F(X11Windows, AnIconifiedWindowIsMinimised) {
  const xcb_window_t id = managed(100, 80, std::string("a\0A\0", 4), "to be iconified");
  // Seeing the window listed as not minimised first proves that the later change comes from the
  // message.
  ASSERT_TRUE(wait_for("to be iconified", [](const auto& w) { return !w.minimized; }));
  // ICCCM: WM_CHANGE_STATE with IconicState, sent to the root.
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = painter_->atom("WM_CHANGE_STATE");
  message.data.data32[0] = 3;
  // The substructure masks on the root deliver the event to the window manager, which is the
  // client that selects them there.
  xcb_send_event(painter_->connection(), 0, painter_->root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  painter_->sync();
  EXPECT_TRUE(wait_for("to be iconified", [](const auto& w) { return w.minimized; }));
  xcb_destroy_window(painter_->connection(), id);
  painter_->sync();
}

TEST_F(X11Windows, WindowsVanishingWhileTheListIsReadNeverFailIt) {
  std::atomic<bool> stop{false};
  std::atomic<int> churned{0};
  std::thread churn([&] {
    // The thread draws over a connection of its own, apart from the suite's shared painter.
    Painter p;
    while (!stop) {
      const xcb_window_t id = p.window(10, 10, 50, 50, 0x101010, true);
      p.map(id);
      p.sync();
      xcb_destroy_window(p.connection(), id);
      p.sync();
      ++churned;
    }
  });
  int lists = 0, ok = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // Runs until there are 40 lists and 200 windows, or 3 seconds have passed. The check below asks
  // for just 50 windows, so a slow machine can still pass.
  while ((lists < 40 || churned < 200) && std::chrono::steady_clock::now() < deadline) {
    ok += platform::list_top_level_windows().ok() ? 1 : 0;
    ++lists;
  }
  stop = true;
  churn.join();
  EXPECT_GE(churned, 50);
  EXPECT_EQ(ok, lists);
}

// Mean absolute step between horizontal neighbours in channel 0: a flat area gives 0, a row
// alternating 25 and 230 gives 205. The area must be at least two pixels wide and one high, or n
// stays 0.
double energy(const testing::DecodedJpeg& j, int x0, int y0, int x1, int y1) {
  double sum = 0.0;
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x + 1 < x1; ++x, ++n) {
      sum += std::abs(int{j.at(x + 1, y, 0)} - int{j.at(x, y, 0)});
    }
  }
  return sum / n;
}

TEST_F(X11Windows, AShotOfTheRealScreenBlursTheSensitiveWindowOnly) {
  const xcb_window_t id =
      managed(240, 200, std::string("chromium\0Chromium\0", 18), "Instagram \xE2\x80\x94 Chromium");
  painter_->picture(id, 240, 200, noise(240, 200, 2));
  painter_->sync();
  ASSERT_TRUE(wait_for("Instagram \xE2\x80\x94 Chromium", [](const auto&) { return true; }));

  std::string jpeg;
  ShotDeps deps = default_shot_deps(std::make_shared<testing::FakeAppHandle>());
  // The active window is reported as a harmless shell, so the sensitive title comes from the
  // window on the server.
  deps.active_window = [] { return platform::ActiveWindow{"xterm", "shell"}; };
  deps.upload = [&](std::string_view bytes, const std::string&, std::int64_t) {
    jpeg = std::string(bytes);
    return Result<std::string>(std::string("https://media.test/x.jpg"));
  };
  class Quiet final : public LogSink {
   public:
    void out(std::string_view) override {}
    void err(std::string_view line) override { ADD_FAILURE() << line; }
  } log;
  take_shot(deps, log);
  auto decoded = testing::decode_jpeg(jpeg);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->width, kScreenW * 3 / 4);
  ASSERT_EQ(decoded->height, kScreenH * 3 / 4);

  // The client area, scaled, short of its edges; and a band of the root far from the window.
  const auto [cx, cy, cw, ch] = client_area(id);
  const double inside = energy(*decoded, cx * 3 / 4 + 4, cy * 3 / 4 + 4, (cx + cw) * 3 / 4 - 4,
                               (cy + ch) * 3 / 4 - 4);
  // Picks the side away from the window: columns 10 to 110 when its left edge is past 480,
  // otherwise 610 to 710 of the 720 scaled columns.
  const int far_x = cx > kScreenW / 2 ? 10 : kScreenW * 3 / 4 - 110;
  const double outside = energy(*decoded, far_x, 10, far_x + 100, kScreenH * 3 / 4 - 10);
  EXPECT_LT(inside, 2.0);
  EXPECT_GT(outside, 20.0);
  xcb_destroy_window(painter_->connection(), id);
  painter_->sync();
}

}  // namespace
}  // namespace vz
