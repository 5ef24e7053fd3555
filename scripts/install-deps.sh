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
  faketime
  # the platform's floor beside the cost benchmarks: a bare WebKitGTK window from Python; the
  # benchmarks' redraw tracer (the X server's DAMAGE reports) is built with libXdamage
  python3-gi gir1.2-webkit2-4.1 libx11-dev libxdamage-dev
  chromium-headless-shell fonts-dejavu-core
)

# Another package manager (automatic updates, a software centre) may hold apt's locks for a while:
# wait for it rather than fail at once.
LOCK_WAIT_SECONDS=900

# apt-get install waits for the dpkg lock by itself when told to.
apt_install() {
  echo "(waits up to $((LOCK_WAIT_SECONDS / 60)) minutes while another package manager holds apt's lock)"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout="$LOCK_WAIT_SECONDS" \
    install -y -qq --no-install-recommends "$@"
}

# apt-get update does not wait for the package lists' lock (DPkg::Lock::Timeout covers only the dpkg
# lock): tried again while another package manager holds it.
apt_update() {
  local deadline=$((SECONDS + LOCK_WAIT_SECONDS)) output said=""
  until output=$(LC_ALL=C $SUDO apt-get -o DPkg::Lock::Timeout="$LOCK_WAIT_SECONDS" update -qq 2>&1); do
    if ! grep -q "Could not get lock" <<<"$output" || [ "$SECONDS" -ge "$deadline" ]; then
      printf '%s\n' "$output" >&2
      return 1
    fi
    if [ -z "$said" ]; then
      echo "Waiting for another package manager to finish: $(grep -m1 "Could not get lock" <<<"$output" | sed 's/^E: //')"
      said=1
    fi
    sleep 5
  done
  [ -z "$output" ] || printf '%s\n' "$output"
}

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_update
  apt_install "${missing[@]}"
fi

# The machine image may bring its own Node.js; only a machine without one gets Debian's.
if ! command -v npm >/dev/null 2>&1; then
  apt_install nodejs npm
fi

for dir in ui tests; do
  if [ ! -d "$dir/node_modules" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
done
