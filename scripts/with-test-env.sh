#!/usr/bin/env bash
# Runs a command with the services the tests use: an X server (Xvfb, -noreset so the idle
# counter is not reset when clients leave) with a window manager that sets _NET_ACTIVE_WINDOW,
# a D-Bus session bus and an unlocked keyring answering the Secret Service.
#   scripts/with-test-env.sh COMMAND [ARGS...]
set -euo pipefail

if [ -z "${VZ_TEST_ENV_INNER:-}" ]; then
  export VZ_TEST_ENV_INNER=1
  exec dbus-run-session -- "$0" "$@"
fi

display_number=${VZ_TEST_DISPLAY:-90}
while [ -e "/tmp/.X11-unix/X${display_number}" ] || [ -e "/tmp/.X${display_number}-lock" ]; do
  display_number=$((display_number + 1))
done
export DISPLAY=":${display_number}"

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 ${VZ_TEST_SCREEN:-1920x1080x24} -noreset -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done
openbox >/dev/null 2>&1 &
pids+=($!)

# A keyring of this session only, unlocked with a throw-away password.
export XDG_DATA_HOME="${VZ_TEST_HOME:-$(mktemp -d)}/data"
mkdir -p "$XDG_DATA_HOME"
eval "$(printf 'vz-test-keyring' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

"$@"
