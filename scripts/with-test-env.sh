#!/usr/bin/env bash
# Runs a command with the services the tests use, and nothing of the machine's own:
# - a network of its own (a fresh network namespace): the loopback, plus one interface that is up
#   with its carrier and holds the default route, so WebKitGTK (GLib's network monitor wants a
#   default route) and Chromium (a non-loopback link that is up) both count the page as online on
#   any machine, with or without a network. Every address outside the loopback is unreachable, so
#   nothing leaves the machine, and the fakes' fixed ports (8000, 8443, 81) meet no other run's;
# - an X server (Xvfb, -noreset so the idle counter is not reset when clients leave) with a window
#   manager that sets _NET_ACTIVE_WINDOW;
# - a D-Bus session bus and an unlocked keyring answering the Secret Service;
# - data, cache, configuration, runtime and temporary folders of this run only (removed at the
#   end, unless VZ_TEST_HOME names the folder to keep them in).
# Runs may go side by side: each has its own network, display, bus and keyring.
#   scripts/with-test-env.sh COMMAND [ARGS...]
# Making the network needs root (or CAP_SYS_ADMIN and CAP_NET_ADMIN) and /dev/net/tun; without
# them the command runs on the machine's network, which must then be up.
set -euo pipefail

case "${VZ_TEST_ENV_STAGE:-}" in
  "")
    if unshare --net true 2>/dev/null && [ -c /dev/net/tun ]; then
      VZ_TEST_ENV_STAGE=network exec unshare --net -- "$0" "$@"
    fi
    echo "with-test-env: cannot make a network of its own (needs root and /dev/net/tun);" \
      "running on the machine's network" >&2
    VZ_TEST_ENV_STAGE=session exec dbus-run-session -- "$0" "$@"
    ;;
  network)
    link=vztest0
    ip link set lo up
    # A tap device has its carrier while a process holds it open: this one holds it and never
    # reads, so whatever is sent on it goes nowhere (TUNSETIFF with IFF_TAP | IFF_NO_PI).
    perl -e 'open(my $tun, "+<", "/dev/net/tun") or die "/dev/net/tun: $!\n";
             my $request = pack("a16 s x22", $ARGV[0], 0x0002 | 0x1000);
             ioctl($tun, 0x400454ca, $request) or die "TUNSETIFF: $!\n";
             sleep;' "$link" >/dev/null &
    holder=$!
    trap 'kill "$holder" 2>/dev/null || true' EXIT
    for _ in $(seq 1 100); do
      ip link show dev "$link" >/dev/null 2>&1 && break
      kill -0 "$holder" 2>/dev/null || break
      sleep 0.05
    done
    if ! ip link show dev "$link" >/dev/null 2>&1; then
      echo "with-test-env: could not make the test network's interface $link" >&2
      exit 1
    fi
    ip link set dev "$link" up
    ip address add 198.51.100.1/24 dev "$link"
    ip route add default dev "$link"
    # More specific than the default route: connections to any outside address fail at once.
    ip route add unreachable 0.0.0.0/1
    ip route add unreachable 128.0.0.0/1
    status=0
    VZ_TEST_ENV_STAGE=session dbus-run-session -- "$0" "$@" || status=$?
    exit "$status"
    ;;
esac
# The command may make environments of its own (a test of this script does): they start afresh.
unset VZ_TEST_ENV_STAGE

home="${VZ_TEST_HOME:-}"
if [ -z "$home" ]; then
  home=$(mktemp -d)
  made_home=$home
fi
export XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config"
export XDG_RUNTIME_DIR="$home/runtime"
# The command's temporary files go in this run's folder too, so they are removed with it even when
# the command is stopped before its own clean-up; what runs may share across runs (a build they
# reuse) goes in VZ_SHARED_TMPDIR, the temporary folder outside every run.
export VZ_SHARED_TMPDIR="${VZ_SHARED_TMPDIR:-${TMPDIR:-/tmp}}"
export TMPDIR="$home/tmp"
mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$TMPDIR"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "${made_home:-}" ]; then rm -rf "$made_home"; fi
}
trap cleanup EXIT

# The display is the first free number from VZ_TEST_DISPLAY (90 by default) up. Several runs may
# look at once: Xvfb's lock file settles who gets a number (a server that finds it held exits at
# once), so the display is ours once the lock names our server and the server answers.
display_number=${VZ_TEST_DISPLAY:-90}
last_display=$((display_number + 200))
started=""
while [ -z "$started" ]; do
  if [ "$display_number" -gt "$last_display" ]; then
    echo "with-test-env: no X server started on displays ${VZ_TEST_DISPLAY:-90} to $last_display" >&2
    exit 1
  fi
  if [ -e "/tmp/.X11-unix/X${display_number}" ] || [ -e "/tmp/.X${display_number}-lock" ]; then
    display_number=$((display_number + 1))
    continue
  fi
  Xvfb ":${display_number}" -screen 0 "${VZ_TEST_SCREEN:-1920x1080x24}" -noreset -nolisten tcp \
    >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 1 600); do
    kill -0 "$xvfb" 2>/dev/null || break
    owner=""
    read -r owner 2>/dev/null <"/tmp/.X${display_number}-lock" || true
    if [ "$owner" = "$xvfb" ] && DISPLAY=":${display_number}" xdpyinfo >/dev/null 2>&1; then
      started=yes
      break
    fi
    sleep 0.05
  done
  if [ -z "$started" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    display_number=$((display_number + 1))
  fi
done
pids+=("$xvfb")
export DISPLAY=":${display_number}"
openbox >/dev/null 2>&1 &
pids+=($!)

# A keyring of this session only, unlocked with a throw-away password.
eval "$(printf 'vz-test-keyring' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

"$@"
