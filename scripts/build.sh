#!/usr/bin/env bash
# Installs what is missing and builds the program into build/app, without starting anything.
# The deployment's settings come from the environment (the table under "Settings" in README.md):
# with VZ_API_BASE_URL set it is a build for that backend; without it, the development build
# for the fakes that scripts/run.sh starts.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${VZ_SKIP_INSTALL:-}" ]; then scripts/install-deps.sh; fi

# Only the development build for the fakes, with no media host configured, trusts the fake media
# host's certificates.
fake_media=OFF
if [ -z "${VZ_API_BASE_URL:-}" ] && [ -f tests/fakes/backend.mjs ] && [ -z "${CLOUDINARY_API_HOST:-}" ]; then
  fake_media=ON
fi

args=()
for setting in VZ_API_BASE_URL VZ_BACKEND_HOST VZ_UPDATE_ENDPOINT VZ_UPDATER_PUBKEY \
               VZ_DESIGNATED_HR_EMAIL VZ_DEFAULT_SMTP_HOST VZ_TERMINAL_SERVER_URL CLOUDINARY_API_HOST \
               CLOUDINARY_DELIVERY_HOST CLOUDINARY_CLOUD_NAME CLOUDINARY_API_KEY; do
  # A setting absent from the environment goes back to its development default, so a build made
  # earlier for a real backend does not linger in the build for the fakes, nor the reverse.
  if [ -n "${!setting:-}" ]; then args+=("-D$setting=${!setting}"); else args+=("-U$setting"); fi
done
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=Release -DVZ_BUILD_TESTS=OFF \
  -DVZ_TRUST_FAKE_MEDIA_HOST="$fake_media" "${args[@]}" >/dev/null
cmake --build build/app -j "$(nproc)"
echo "Built build/app/veraro-zuzova"
