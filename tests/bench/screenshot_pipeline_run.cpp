// The image chain of one shot as a program, for the comparison script
// (screenshot_pipeline_compare.mjs) that runs the same operations with the libvips and
// ImageMagick command-line tools:
//   screenshot_pipeline_run frame W H OUT.rgba
//       writes the synthetic desktop frame of that size (raw RGBA)
//   screenshot_pipeline_run run IN.rgba W H PLAN OUT.jpg OUT.ppm|- REPEATS
//       PLAN: none | whole | x,y,w,h[;x,y,w,h...] (scaled-image rectangles before the margin);
//       runs the chain once (its results are written, its peak memory over the process's memory
//       before the frame was read is measured), then REPEATS more times (0: none); prints one
//       JSON line with the median and minimum wall time and median CPU time of the repeats.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "screenshot_frames.h"

namespace {

long status_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return -1;
}

double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

vz::bench::BlurPlan parse_plan(const std::string& text) {
  vz::bench::BlurPlan plan;
  plan.name = text;
  if (text == "whole") plan.whole = true;
  if (text == "none" || text == "whole") return plan;
  std::stringstream all(text);
  std::string item;
  while (std::getline(all, item, ';')) {
    vz::BlurRect r;
    if (std::sscanf(item.c_str(), "%u,%u,%u,%u", &r.x, &r.y, &r.width, &r.height) == 4) {
      plan.rects.push_back(r);
    }
  }
  return plan;
}

int usage() {
  std::fprintf(stderr,
               "usage: screenshot_pipeline_run frame W H OUT | run IN W H PLAN JPG PPM N\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return usage();
  const std::string mode = argv[1];
  const auto w = static_cast<std::uint32_t>(std::atol(argv[3]));
  const auto h = static_cast<std::uint32_t>(std::atol(argv[4]));
  if (mode == "frame" && argc == 5) {
    const vz::RgbaImage frame = vz::bench::desktop_frame(w, h);
    std::ofstream(argv[2], std::ios::binary)
        .write(reinterpret_cast<const char*>(frame.pixels.data()),
               static_cast<std::streamsize>(frame.pixels.size()));
    return 0;
  }
  if (mode != "run" || argc != 9) return usage();
  const vz::bench::BlurPlan plan = parse_plan(argv[5]);
  const int repeats = std::max(0, std::atoi(argv[8]));

  const long rss_before_kib = status_kib("VmRSS:");
  vz::RgbaImage frame = vz::RgbaImage::create(w, h).value();
  std::ifstream(argv[2], std::ios::binary)
      .read(reinterpret_cast<char*>(frame.pixels.data()),
            static_cast<std::streamsize>(frame.pixels.size()));
  const std::size_t frame_bytes = frame.pixels.size();
  // For the timed runs, made before the peak is measured; none for a single run.
  vz::RgbaImage copy = repeats > 0 ? frame : vz::RgbaImage{};

  // One run for the peak: the high-water mark is reset once the frame is in memory.
  std::ofstream("/proc/self/clear_refs") << "5";
  std::string rgb;
  auto jpeg = vz::bench::shot_image_chain(std::move(frame), plan, &rgb);
  const long peak_kib = status_kib("VmHWM:");
  if (!jpeg) {
    std::fprintf(stderr, "%s\n", jpeg.error().c_str());
    return 1;
  }
  std::ofstream(argv[6], std::ios::binary)
      .write(jpeg->data(), static_cast<std::streamsize>(jpeg->size()));
  if (std::string(argv[7]) != "-") {
    std::ofstream ppm(argv[7], std::ios::binary);
    ppm << "P6\n" << vz::scaled_size(w) << " " << vz::scaled_size(h) << "\n255\n";
    ppm.write(rgb.data(), static_cast<std::streamsize>(rgb.size()));
  }

  std::vector<double> wall, cpu;
  for (int i = 0; i < repeats; ++i) {
    vz::RgbaImage canvas = copy;
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = thread_cpu_ms();
    auto out = vz::bench::shot_image_chain(std::move(canvas), plan);
    cpu.push_back(thread_cpu_ms() - c0);
    wall.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (!out) return 1;
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  if (wall.empty()) wall.push_back(0), cpu.push_back(0);
  // The copy kept for the timed runs is part of the high-water mark: take it out.
  const double peak_bytes = static_cast<double>(peak_kib - rss_before_kib) * 1024.0 -
                            static_cast<double>(copy.pixels.size());
  std::printf(
      "{\"median_ms\":%.2f,\"min_ms\":%.2f,\"cpu_median_ms\":%.2f,\"peak_bytes\":%.0f,"
      "\"frame_bytes\":%zu,\"jpeg_bytes\":%zu}\n",
      wall[wall.size() / 2], wall.front(), cpu[cpu.size() / 2], peak_bytes, frame_bytes,
      jpeg->size());
  return 0;
}
