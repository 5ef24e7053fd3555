// A screen source of the test's choosing: monitors with a solid colour each, captures that can
// fail or come back at another size.
#pragma once

#include <optional>
#include <vector>

#include "screenshot/screen_capture.h"

namespace vz::testing {

// One monitor of the fake screen, with the picture and the outcome that a capture of it will have.
struct FakeMonitor {
  platform::MonitorRect rect;
  std::uint8_t shade = 0;  // every channel but alpha
  bool fails = false;
  // When empty, a capture has the size that was asked for; when set, it has this width and height
  // instead.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> captured_size;
};

inline FakeMonitor monitor(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                           std::uint8_t shade = 0, bool fails = false) {
  FakeMonitor m;
  m.rect = {x, y, w, h};
  m.shade = shade;
  m.fails = fails;
  return m;
}

class FakeScreen final : public ScreenSource {
 public:
  std::vector<FakeMonitor> monitors_;
  bool list_fails = false;
  // Counts attempts, so failed captures and unknown monitors are included.
  int captures = 0;

  Result<std::vector<platform::MonitorRect>> monitors() override {
    if (list_fails) return fail("no monitors");
    std::vector<platform::MonitorRect> out;
    for (const auto& m : monitors_) out.push_back(m.rect);
    return out;
  }
  // Finds the monitor by its top-left corner alone; the size in the request is not compared. If
  // two monitors share a corner, the first in the list answers.
  Result<RgbaImage> capture(const platform::MonitorRect& rect) override {
    ++captures;
    for (const auto& m : monitors_) {
      if (m.rect.x != rect.x || m.rect.y != rect.y) continue;
      if (m.fails) return fail("capture failed");
      const auto [w, h] = m.captured_size.value_or(std::pair{rect.width, rect.height});
      RgbaImage image = RgbaImage::create(w, h).value();
      // Steps pixel by pixel through four bytes each, giving an opaque grey of the monitor's
      // shade.
      for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = image.pixels[i + 1] = image.pixels[i + 2] = m.shade;
        image.pixels[i + 3] = 255;
      }
      return image;
    }
    return fail("unknown monitor");
  }
};

}  // namespace vz::testing
