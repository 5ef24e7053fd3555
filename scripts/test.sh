#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the C++ tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets for a bounded time, the UI's unit tests, and the
# end-to-end tests of the real program under Xvfb. The UI's lint and the browser tests' build of
# the UI run beside the C++ builds, at a lower priority so the builds keep the processors they
# want (the timed tests run on their own); the fuzz targets run side by side, as do the
# end-to-end files, each in an environment of its own (scripts/e2e.mjs; VZ_E2E_JOBS=1 runs them
# one at a time).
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

logs=build/test-logs
mkdir -p "$logs"
background=()
stop_background() {
  for pid in "${background[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
}
trap stop_background EXIT

# The UI's lint and build need none of the C++ builds. In a process group of its own, so that an
# early stop ends all of it; its output is shown in one piece when it ends.
setsid nice -n 10 bash -c '
  set -euo pipefail
  step "UI lint"
  (cd ui && npm run --silent lint)
  step "the UI build of the browser tests"
  node --input-type=module -e "import { builtUi } from \"./tests/e2e/lib/ui-build.mjs\"; builtUi();"
' >"$logs/ui.log" 2>&1 &
ui_checks=$!
background+=("$ui_checks")

step "building the C++ tests (ASan + UBSan)"
cmake -S . -B build/test-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVZ_SANITIZE=ON \
  -DVZ_BUILD_APP=OFF -DVZ_BUILD_TESTS=ON >/dev/null
cmake --build build/test-asan -j "$jobs"

step "building the program (automation build)"
# The automation build accepts update packages signed by a key of its own, made here once and
# kept beside it: the end-to-end tests of the updater sign the releases they offer with it.
signing=build/test-app/update-signing
if [ ! -s "$signing/key.sec" ] || [ ! -s "$signing/key.pub" ]; then
  rm -rf "$signing" && mkdir -p "$signing"
  minisign -G -W -p "$signing/key.pub" -s "$signing/key.sec" >/dev/null
fi
cmake -S . -B build/test-app -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVZ_ENABLE_AUTOMATION=ON \
  -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCHMARKS=ON \
  -DVZ_UPDATER_PUBKEY="$(base64 -w0 "$signing/key.pub")" >/dev/null
cmake --build build/test-app -j "$jobs"

step "building the fuzz targets (clang, libFuzzer)"
cmake -S . -B build/test-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DVZ_BUILD_APP=OFF \
  -DVZ_BUILD_TESTS=ON -DVZ_BUILD_FUZZERS=ON >/dev/null
cmake --build build/test-fuzz -j "$jobs"

scripts/with-test-env.sh bash -c '
  set -euo pipefail
  step "C++ tests"
  ctest --test-dir build/test-asan --output-on-failure -j "'"$jobs"'"
  step "fuzz targets ('"$fuzz_seconds"' s each, side by side)"
  ctest --test-dir build/test-fuzz --output-on-failure -L fuzz -j "'"$jobs"'"
  step "UI unit tests"
  (cd ui && TZ=Asia/Colombo npx vitest run)
'

ui_status=0
wait "$ui_checks" || ui_status=$?
cat "$logs/ui.log"
if [ "$ui_status" -ne 0 ]; then
  echo "== the UI's lint or build failed (exit $ui_status)"
  exit 1
fi

step "end-to-end tests"
scripts/e2e.mjs
