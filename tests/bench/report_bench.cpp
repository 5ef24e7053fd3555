// Both reports for 10, 100, 1,000 and 10,000 employees: building the file in memory (the last
// size shows how the time grows with the rows), and one run of each command that also saves it.
// Counters: the file's size, its pages and the process's peak resident memory (run one case per
// process, see run_report_bench.sh, to read it per case).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <random>

#include "commands/command_bodies.h"
#include "reports/employee_details_report.h"
#include "reports/hr_report.h"

namespace {

namespace fs = std::filesystem;

vz::Json progress_payload(std::size_t employees) {
  // An explicit array, since a default Json is null: zero employees then still give a list.
  vz::Json rows = vz::Json::array();
  for (std::size_t i = 0; i < employees; ++i) {
    // The rows differ only in their number, so every run with the same count gets the same input.
    // The accented name puts text beyond ASCII into each row.
    rows.push_back({{"id", i + 1},
                    {"name", "Employee Jos\u00e9 " + std::to_string(i + 1)},
                    {"email", "employee" + std::to_string(i + 1) + "@example.com"},
                    {"role", "Software Engineer"},
                    {"worked", "152h 30m"},
                    {"missing", "7h 30m"},
                    {"idle", "4h 05m"},
                    {"productivity", "93.4%"}});
  }
  return {{"filename", "progress-2026-05"},
          {"generated_date", "12 May 2026"},
          {"generated_time", "9:41\u202fAM"},
          {"period", "1 May 2026 - 31 May 2026"},
          {"top_employees", vz::Json::array({{{"label", "1. Employee 1"}, {"value", "99%"}},
                                             {{"label", "2. Employee 2"}, {"value", "98%"}},
                                             {{"label", "3. Employee 3"}, {"value", "97%"}}})},
          {"employees", std::move(rows)}};
}

// Works like progress_payload but with 14 fields a row instead of 8, so times of the two reports
// at equal row counts do not compare like for like.
vz::Json details_payload(std::size_t employees) {
  vz::Json rows = vz::Json::array();
  for (std::size_t i = 0; i < employees; ++i) {
    rows.push_back({{"id", i + 1},
                    {"name", "Employee Jos\u00e9 " + std::to_string(i + 1)},
                    {"name_with_initial", "J. Employee"},
                    {"email", "employee" + std::to_string(i + 1) + "@example.com"},
                    {"phone", "+94 77 123 4567"},
                    {"date_of_birth", "1990-04-01"},
                    {"nic", "901234567V"},
                    {"designation", "Software Engineer"},
                    {"account_role", "Employee"},
                    {"joining_date", "2021-02-01"},
                    {"employment_status", "Permanent"},
                    {"address", "12 Lake Road, Colombo 03, Sri Lanka"},
                    {"salary", "LKR 250,000"},
                    {"screenshot_policy", "Enabled"}});
  }
  return {{"filename", "employee-details"},
          {"generated_date", "12 May 2026"},
          {"generated_time", "9:41\u202fAM"},
          {"scope", "All employees"},
          {"employees", std::move(rows)}};
}

// Call this after the timed loop, with the last file built. The memory figure is the high-water
// mark of the whole process: it never falls, and it includes building the JSON payload as well as
// the report.
void add_counters(benchmark::State& state, const std::string& pdf) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["file_bytes"] = static_cast<double>(pdf.size());
  // Linux gives ru_maxrss in KiB, so 51200 becomes 50 MiB.
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["rows"] = static_cast<double>(state.range(0));
}

void BM_BuildHrReport(benchmark::State& state) {
  // Making and decoding the payload stay outside the loop, so the time covers only the building of
  // the PDF.
  auto payload = vz::reports::decode_hr_report_payload(progress_payload(state.range(0)));
  std::string pdf;
  for (auto _ : state) {
    // Moving the bytes out of the result avoids timing a copy of the whole file. `pdf` lives
    // outside the loop so that the last one can be measured afterwards.
    pdf = std::move(*vz::reports::build_hr_report_pdf(*payload));
    benchmark::DoNotOptimize(pdf.data());
  }
  add_counters(state, pdf);
}

void BM_BuildDetailsReport(benchmark::State& state) {
  // As in BM_BuildHrReport, the decoding is not timed.
  auto payload =
      vz::reports::decode_employee_details_report_payload(details_payload(state.range(0)));
  std::string pdf;
  for (auto _ : state) {
    pdf = std::move(*vz::reports::build_employee_details_report_pdf(*payload));
    benchmark::DoNotOptimize(pdf.data());
  }
  add_counters(state, pdf);
}

// Gives the save commands an application whose folders all lie under one temporary root, so a run
// leaves the user's own Downloads and Documents alone. Events are dropped, as there is no window
// to receive them.
class TempFolders final : public vz::AppHandle {
 public:
  TempFolders() {
    std::random_device random;
    // The random suffix keeps benchmark processes running at the same time apart. Only the path is
    // made here, not the directory.
    root_ = fs::temp_directory_path() / ("vz-report-bench-" + std::to_string(random()));
  }
  // Removes whatever the commands saved; a root that was never created is no error for remove_all.
  ~TempFolders() override { fs::remove_all(root_); }
  void emit(const std::string&, const vz::Json&) const override {}
  vz::Result<fs::path> app_data_dir() const override { return root_; }
  vz::Result<fs::path> download_dir() const override { return root_ / "Downloads"; }
  vz::Result<fs::path> document_dir() const override { return root_ / "Documents"; }

 private:
  fs::path root_;
};

// The whole command: decode, build, write to a temporary file, flush to disk, rename.
template <vz::Result<vz::Json> (*Command)(const vz::AppHandle&, const vz::Json&)>
void BM_SaveReport(benchmark::State& state, vz::Json (*make_payload)(std::size_t)) {
  // Declared before the loop, so the folder and the files in it last through the iterations and
  // are deleted when the function returns.
  TempFolders app;
  // The JSON is made once, untimed; unlike in the build benchmarks, its decoding is part of what
  // is timed, because the command does it.
  const vz::Json payload = make_payload(state.range(0));
  for (auto _ : state) {
    auto path = Command(app, payload);
    // A failed save marks the benchmark as failed with the command's message, so its time is not
    // taken for a valid result.
    if (!path.ok()) state.SkipWithError(path.error().c_str());
  }
  // The command returns JSON rather than the file's bytes, so add_counters, which needs them, is
  // not used here.
  state.counters["rows"] = static_cast<double>(state.range(0));
}

void BM_SaveHrReport(benchmark::State& state) {
  BM_SaveReport<vz::commands::save_hr_report_pdf>(state, progress_payload);
}
void BM_SaveDetailsReport(benchmark::State& state) {
  BM_SaveReport<vz::commands::save_employee_details_report_pdf>(state, details_payload);
}

// With an odd count the median is a measured value, the fifth of nine in order, and not the mean
// of two.
constexpr int kRepetitions = 9;

// Each size is ten times the one before, so a build time that grows in proportion to the rows
// rises about tenfold per step. Only the aggregates over the repetitions are printed.
BENCHMARK(BM_BuildHrReport)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildDetailsReport)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
// One iteration means one save to disk, so this is a single sample without averaging and varies
// with the state of the disk.
BENCHMARK(BM_SaveHrReport)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveDetailsReport)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
