// The two probes the employee console polls all day (the foreground window every 5 s, the idle
// time every 10 s), timed per call through the command surface with 50 windows open.
// Run under the test display:
//   scripts/with-test-env.sh build/bench/tests/bench/probes_bench
// Each benchmark reports the median and the 99th percentile of single calls (p50_us, p99_us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "commands/command_bodies.h"
#include "x11_test_display.h"

namespace {

constexpr int kWindows = 50;
constexpr int kCalls = 5000;

vz::testing::TestDisplay* display() {
  static vz::testing::TestDisplay* d = [] {
    auto* x = new vz::testing::TestDisplay();
    if (!x->ok()) return x;
    xcb_window_t last = 0;
    for (int i = 0; i < kWindows; ++i) {
      last = x->create(vz::testing::TestDisplay::WindowProps()
                           .title("Window " + std::to_string(i) + " \xE2\x80\x94 benchmark")
                           .klass("VzBench" + std::to_string(i % 7)));
    }
    x->sync();
    vz::testing::eventually([&] {
      x->activate(last);
      return vz::commands::get_active_window_info()->at(1) ==
             "Window " + std::to_string(kWindows - 1) + " \xE2\x80\x94 benchmark";
    });
    return x;
  }();
  return d;
}

template <class Probe>
void time_calls(benchmark::State& state, Probe probe) {
  if (std::getenv("DISPLAY") == nullptr || !display()->ok()) {
    state.SkipWithError("no X display: run under scripts/with-test-env.sh");
    return;
  }
  std::vector<double> micros;
  micros.reserve(kCalls);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto reply = probe();
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(reply);
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  state.counters["max_us"] = micros.back();
}

void BM_get_active_window_info(benchmark::State& state) {
  time_calls(state, [] { return vz::commands::get_active_window_info(); });
}
BENCHMARK(BM_get_active_window_info)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);

void BM_get_idle_time(benchmark::State& state) {
  time_calls(state, [] { return vz::commands::get_idle_time(); });
}
BENCHMARK(BM_get_idle_time)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
