#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the C++ tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets for a bounded time, the UI's unit tests, and the
# end-to-end tests of the real program under Xvfb.
#
# The end-to-end files need only the program and the browser tests' build of the UI, so they
# start as soon as those two are there and run side by side (scripts/e2e.mjs, each file in an
# environment of its own; VZ_E2E_JOBS=1 runs them one at a time). Beside them run the rest: the
# UI's unit tests and lint from the start, then the benchmarks, the sanitizer and fuzz builds, the
# C++ tests and the fuzz targets side by side. Each of those runs is a session of its own (the
# kernel's automatic grouping shares the processors evenly between sessions, so their niceness
# orders only what runs inside each) and writes a log of its own in build/test-logs/, shown in
# one piece when it ends; the end-to-end files print as they end.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# Each step's heading tells how far into the command it starts.
test_started=$(date +%s)
step() {
  local elapsed=$(($(date +%s) - test_started))
  printf '== %s [%d:%02d]\n' "$*" $((elapsed / 60)) $((elapsed % 60))
}
export test_started
export -f step

if [ -z "${VZ_SKIP_INSTALL:-}" ]; then
  step "installing what is missing"
  scripts/install-deps.sh
fi

jobs=$(nproc)
fuzz_seconds=${VZ_FUZZ_SECONDS:-20}

step "C++ format (clang-format, the repository's .clang-format)"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

export VZ_APP_BINARY="$root/build/test-app/veraro-zuzova"
export VZ_FUZZ_SECONDS="$fuzz_seconds"
# Every tool the tests need is installed above: a test that would skip for want of one fails.
export VZ_REQUIRE_TEST_TOOLS=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/cpp/lsan.supp:print_suppressions=0}

logs=build/test-logs
rm -rf "$logs" && mkdir -p "$logs"

# Every run in the background is a process group of its own, so that an early stop (a failure,
# Ctrl+C, CI's time limit) ends all of it.
background=()
stop_background() {
  local pid waited=0
  for pid in "${background[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
  # The end-to-end runner gives its files a few seconds to end before it kills them.
  for pid in "${background[@]}"; do
    while kill -0 -- "-$pid" 2>/dev/null && [ "$waited" -lt 100 ]; do
      sleep 0.1
      waited=$((waited + 1))
    done
    kill -KILL -- "-$pid" 2>/dev/null || true
  done
}
trap stop_background EXIT
trap 'exit 130' INT TERM

# in_background NAME NICENESS COMMAND...: runs COMMAND in a process group of its own with its
# output in $logs/NAME.log; its step headings are shown as they come, the rest when it ends.
in_background() {
  local name=$1 niceness=$2
  shift 2
  setsid nice -n "$niceness" "$@" >"$logs/$name.log" 2>&1 &
  background+=("$!")
  printf -v "${name//-/_}_pid" %s "$!"
  tail -n +1 -F --pid="$!" "$logs/$name.log" 2>/dev/null | grep --line-buffered '^== ' | sed -u "s/^== /== ($name) /" &
}

# finish NAME: waits for the run NAME, shows its log and says how it ended.
failed=()
finish() {
  local name=$1 pid_var="${1//-/_}_pid" status=0
  wait "${!pid_var}" || status=$?
  echo "== the log of '$name' (build/test-logs/$name.log):"
  cat "$logs/$name.log"
  if [ "$status" -ne 0 ]; then
    echo "== '$name' FAILED (exit $status)"
    failed+=("$name")
  fi
}

ui_lint() {
  step "UI lint"
  cd ui && npm run --silent lint
}
ui_build() {
  step "the UI build of the browser tests"
  node --input-type=module -e 'import { builtUi } from "./tests/e2e/lib/ui-build.mjs"; builtUi();'
}
ui_unit() {
  step "the UI unit tests"
  cd ui && npx vitest run
}
export -f ui_lint ui_build ui_unit
in_background ui-lint 10 bash -euo pipefail -c ui_lint
in_background ui-build 0 bash -euo pipefail -c ui_build
in_background ui-unit 10 scripts/with-test-env.sh bash -euo pipefail -c ui_unit

step "building the program (automation build)"
# The automation build accepts update packages signed by a key of its own, made here once and
# kept beside it: the end-to-end tests of the updater sign the releases they offer with it.
signing=build/test-app/update-signing
if [ ! -s "$signing/key.sec" ] || [ ! -s "$signing/key.pub" ]; then
  rm -rf "$signing" && mkdir -p "$signing"
  minisign -G -W -p "$signing/key.pub" -s "$signing/key.sec" >/dev/null
fi
# Its debug information is the line tables (-g1), enough for a backtrace of a crash in a test and
# a sixth cheaper to compile than the full information; the code is the same either way.
cmake -S . -B build/test-app -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVZ_ENABLE_AUTOMATION=ON \
  -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCHMARKS=ON -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DVZ_UPDATER_PUBKEY="$(base64 -w0 "$signing/key.pub")" >/dev/null
# The program alone first: the end-to-end files wait on nothing else of this build.
cmake --build build/test-app -j "$jobs" --target veraro-zuzova

# The C++ side, beside the end-to-end files.
cpp_tests() {
  step "building the benchmarks"
  cmake --build build/test-app -j "$jobs"
  # One build under ASan + UBSan serves the C++ tests and the fuzz targets: the logic is built
  # once, with the fuzzers' coverage, and both link it. Eight sources make one translation unit,
  # so that the headers they share are compiled once for the eight: a third of the build's time.
  # The sanitizers' reports name each frame's function, file and line from the line tables alone.
  step "building the C++ tests and the fuzz targets (clang, ASan + UBSan, libFuzzer)"
  cmake -S . -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DVZ_SANITIZE=ON -DVZ_BUILD_FUZZERS=ON -DVZ_BUILD_APP=OFF \
    -DVZ_BUILD_TESTS=ON -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 \
    -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only >/dev/null
  cmake --build "$sanitized" -j "$jobs"
  scripts/with-test-env.sh bash -euo pipefail -c run_cpp_tests
}
# Each test program runs its cases in one process, so ctest counts programs: the number of cases
# comes from gtest's summaries in ctest's log, plus the configure checks (a process each).
cpp_case_count() {
  local log="$sanitized/Testing/Temporary/LastTest.log" ran passed checks
  # sum PATTERN: the sum of the numbers PATTERN's group catches in the log.
  sum() { sed -n "s/$1/\\1/p" "$log" | awk '{ n += $1 } END { print n + 0 }'; }
  ran=$(sum '^\[==========\] \([0-9]*\) tests\? from .* ran\..*')
  passed=$(sum '^\[  PASSED  \] \([0-9]*\) tests\?\..*')
  checks=$(ctest --test-dir "$sanitized" -N -L config | sed -n 's/^Total Tests: //p')
  echo "== C++ test cases: $((ran + checks)) run ($ran in the test programs, $passed of them" \
    "passed; $checks configure checks)"
}
run_cpp_tests() {
  step "C++ tests"
  local cpp_status=0
  ctest --test-dir "$sanitized" --output-on-failure -L unit -j "$jobs" || cpp_status=$?
  cpp_case_count
  [ "$cpp_status" -eq 0 ]
  # The fuzz targets run for a set time however busy the machine is.
  step "fuzz targets ($VZ_FUZZ_SECONDS s each, side by side)"
  ctest --test-dir "$sanitized" --output-on-failure -L fuzz -j "$jobs"
}
sanitized=build/test-sanitize
export jobs logs sanitized
export -f cpp_tests run_cpp_tests cpp_case_count
in_background cpp 10 bash -euo pipefail -c cpp_tests

finish ui-build
if [[ " ${failed[*]} " == *" ui-build "* ]]; then
  echo "== no end-to-end tests without the UI build"
else
  step "end-to-end tests"
  # In the background and waited for, so that a stop while it runs ends it with the rest.
  setsid scripts/e2e.mjs &
  e2e_pid=$!
  background+=("$e2e_pid")
  wait "$e2e_pid" || failed+=(end-to-end)
fi

finish cpp
finish ui-unit
finish ui-lint
step "done"
if [ "${#failed[@]}" -gt 0 ]; then
  echo "== FAILED: ${failed[*]}"
  exit 1
fi
