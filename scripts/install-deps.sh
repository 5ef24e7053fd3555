#!/usr/bin/env bash
# Installs every Debian and npm package that the build, the program and the tests need.
# npm packages are pinned by the lock files. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config clang-14 libclang-rt-14-dev clang-format
  # host libraries
  libwebkit2gtk-4.1-dev libgtk-3-dev libsoup-3.0-dev libcurl4-openssl-dev libssl-dev
  nlohmann-json3-dev libbrotli-dev libsecret-1-dev libglib2.0-dev
  libxcb1-dev libxcb-randr0-dev libxcb-shm0-dev libxcb-screensaver0-dev libxcb-xfixes0-dev
  libjpeg62-turbo-dev libpng-dev zlib1g-dev
  # the program at run time: the UI's emoji icons
  fonts-noto-color-emoji
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  webkit2gtk-driver bubblewrap xdg-dbus-proxy xvfb openbox xdotool x11-utils x11-xserver-utils
  dbus dbus-x11 gnome-keyring libsecret-tools iproute2
  qpdf poppler-utils ghostscript imagemagick libvips-tools minisign openssl time desktop-file-utils
  # the platform's floor beside the cost benchmarks: a bare WebKitGTK window from Python; the
  # benchmarks' redraw tracer (the X server's DAMAGE reports) is built with libXdamage
  python3-gi gir1.2-webkit2-4.1 libx11-dev libxdamage-dev
  chromium fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The machine image may bring its own Node.js; only a machine without one gets Debian's.
if ! command -v npm >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
fi

for dir in ui tests; do
  if [ ! -d "$dir/node_modules" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
done
