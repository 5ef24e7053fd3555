#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. With no backend configured
# (VZ_API_BASE_URL unset) it builds against the fake backend, starts that first (and stops if it
# cannot), and starts the program in the fake organisation's time zone, Asia/Colombo.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${VZ_SKIP_INSTALL:-}" ]; then scripts/install-deps.sh; fi

args=()
for setting in VZ_API_BASE_URL VZ_BACKEND_HOST VZ_UPDATE_ENDPOINT VZ_UPDATER_PUBKEY \
               VZ_DESIGNATED_HR_EMAIL VZ_DEFAULT_SMTP_HOST VZ_TERMINAL_SERVER_URL CLOUDINARY_API_HOST \
               CLOUDINARY_DELIVERY_HOST CLOUDINARY_CLOUD_NAME CLOUDINARY_API_KEY; do
  if [ -n "${!setting:-}" ]; then args+=("-D$setting=${!setting}"); fi
done
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=Release -DVZ_BUILD_TESTS=OFF "${args[@]}" >/dev/null
cmake --build build/app -j "$(nproc)"

if [ -n "${VZ_API_BASE_URL:-}" ] || [ ! -f tests/fakes/backend.mjs ]; then
  exec build/app/veraro-zuzova
fi

# The fake backend keeps its accounts and sign-in tokens in the run's data folder, so a session
# remembered with "Remember me" survives a restart; delete the folder to start afresh.
run_dir=build/app/fake-backend
mkdir -p "$run_dir"
log="$run_dir/backend.log"
: >"$log"
node tests/fakes/backend.mjs --port 8000 --state "$run_dir/state.json" > >(tee "$log") 2>&1 &
fake_pid=$!
trap 'kill $fake_pid 2>/dev/null || true' EXIT
for _ in $(seq 1 300); do
  grep -q 'fake backend listening' "$log" && break
  if ! kill -0 "$fake_pid" 2>/dev/null; then break; fi
  sleep 0.05
done
if ! grep -q 'fake backend listening' "$log" || ! kill -0 "$fake_pid" 2>/dev/null; then
  echo "scripts/run.sh: the fake backend did not start on port 8000 (is another program using" \
    "the port? see the message above); not starting the program" >&2
  exit 1
fi
# The UI's time-zone gate wants Asia/Colombo, the organisation's zone; the fake's days are there.
TZ=Asia/Colombo build/app/veraro-zuzova
