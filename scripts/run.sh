#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. With no backend configured
# (VZ_API_BASE_URL unset) it builds against the fake backend and starts that first.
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

fake_pid=""
if [ -z "${VZ_API_BASE_URL:-}" ] && [ -f tests/fakes/backend.mjs ]; then
  node tests/fakes/backend.mjs --port 8000 &
  fake_pid=$!
  trap 'kill $fake_pid 2>/dev/null || true' EXIT
fi
build/app/veraro-zuzova
