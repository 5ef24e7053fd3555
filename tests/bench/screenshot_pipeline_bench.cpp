// Google Benchmark of the image chain of one shot on the three frame sizes with each blur plan,
// and of a whole shot on the X display named by DISPLAY (capture included, no upload).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "screenshot/screen_capture.h"
#include "screenshot_frames.h"

namespace {

using vz::bench::blur_plans;
using vz::bench::desktop_frame;

void BM_ImageChain(benchmark::State& state) {
  const auto w = static_cast<std::uint32_t>(state.range(0));
  const auto h = static_cast<std::uint32_t>(state.range(1));
  const auto plan = blur_plans(vz::scaled_size(w), vz::scaled_size(h))[state.range(2)];
  const vz::RgbaImage frame = desktop_frame(w, h);
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vz::RgbaImage canvas = frame;
    state.ResumeTiming();
    auto jpeg = vz::bench::shot_image_chain(std::move(canvas), plan);
    if (!jpeg) state.SkipWithError(jpeg.error().c_str());
    bytes = jpeg ? jpeg->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.SetLabel(plan.name);
  state.counters["jpeg_bytes"] = static_cast<double>(bytes);
}

void frame_args(benchmark::internal::Benchmark* b) {
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}, std::pair{5760, 1080}}) {
    for (int plan = 0; plan < 4; ++plan) b->Args({w, h, plan});
  }
}
BENCHMARK(BM_ImageChain)->Apply(frame_args)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole shot but the upload: capture, foreground query, scaling, window list, blur, JPEG.
void BM_ShotWithCapture(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no X display");
    return;
  }
  class Quiet final : public vz::LogSink {
   public:
    void out(std::string_view) override {}
    void err(std::string_view) override {}
  } log;
  vz::ShotDeps deps = vz::default_shot_deps(nullptr);
  std::size_t bytes = 0;
  deps.upload = [&](std::string_view jpeg, const std::string&, std::int64_t) {
    bytes = jpeg.size();
    return vz::Result<std::string>(std::string("https://media.test/x.jpg"));
  };
  for (auto _ : state) {
    vz::take_shot(deps, log);
    if (bytes == 0) state.SkipWithError("the shot did not reach the upload");
  }
  state.counters["jpeg_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ShotWithCapture)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
