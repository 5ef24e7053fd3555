// The parse of one JSON text by shape and size: the host's reader (parse_json) beside the
// library's own reader into the same ordered type, whose objects search their keys on every
// insert. The library's reader of a million keys takes many minutes: it runs once, and only with
// VZ_BENCH_SLOW=1 in the environment.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "common/json.h"

namespace {

std::string many_keys(std::int64_t keys) {
  std::string text = "{\"name\":\"get_idle_time\",\"args\":{";
  for (std::int64_t i = 0; i < keys; ++i) {
    if (i > 0) text += ',';
    text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
  }
  return text + "}}";
}

std::string wide_array(std::int64_t items) {
  std::string text = "[";
  for (std::int64_t i = 0; i < items; ++i) text += i > 0 ? ",{\"v\":1}" : "{\"v\":1}";
  return text + "]";
}

std::string long_text(std::int64_t bytes) {
  return "{\"t\":\"" + std::string(static_cast<std::size_t>(bytes), 'x') + "\"}";
}

template <std::string (*Make)(std::int64_t)>
void host_reader(benchmark::State& state) {
  const std::string text = Make(state.range(0));
  for (auto _ : state) {
    vz::Json value = vz::parse_json(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

template <std::string (*Make)(std::int64_t)>
void library_reader(benchmark::State& state) {
  const std::string text = Make(state.range(0));
  for (auto _ : state) {
    vz::Json value = vz::Json::parse(text, nullptr, false);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void Host_ManyKeys(benchmark::State& state) { host_reader<many_keys>(state); }
void Library_ManyKeys(benchmark::State& state) { library_reader<many_keys>(state); }
void Host_WideArray(benchmark::State& state) { host_reader<wide_array>(state); }
void Host_LongText(benchmark::State& state) { host_reader<long_text>(state); }

}  // namespace

BENCHMARK(Host_ManyKeys)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(Library_ManyKeys)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(Host_WideArray)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(Host_LongText)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (const char* slow = std::getenv("VZ_BENCH_SLOW"); slow != nullptr && *slow == '1') {
    benchmark::RegisterBenchmark("Library_ManyKeys/1000000", library_reader<many_keys>)
        ->Arg(1'000'000)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
