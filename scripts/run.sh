#!/usr/bin/env bash
# Installs what is missing, builds the program (scripts/build.sh) and starts it. With no backend
# configured (VZ_API_BASE_URL unset) it builds against the fakes: it starts the fake backend (and
# stops if it cannot), the fake media host for the screenshots and, where it may listen on port
# 81, the fake attendance-terminal server, then starts the program in the fake organisation's
# time zone, Asia/Colombo. The program runs in the foreground; closing its window ends the fakes.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh

fakes=OFF
if [ -z "${VZ_API_BASE_URL:-}" ] && [ -f tests/fakes/backend.mjs ]; then fakes=ON; fi
# The fake media host stands in for the media host only where none is configured.
fake_media=OFF
if [ "$fakes" = ON ] && [ -z "${CLOUDINARY_API_HOST:-}" ]; then fake_media=ON; fi

if [ "$fakes" = OFF ]; then
  exec build/app/veraro-zuzova
fi

run_dir=build/app/fake-backend
mkdir -p "$run_dir"
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT

# Starts a fake in the background, its output shown and kept in a log; waits until the log holds
# the fake's "ready" text, and answers whether it came up.
start_fake() {
  local log=$1 ready=$2
  shift 2
  : >"$log"
  "$@" > >(tee "$log") 2>&1 &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 1 300); do
    grep -q "$ready" "$log" && break
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.05
  done
  grep -q "$ready" "$log" && kill -0 "$pid" 2>/dev/null
}

# The fake backend keeps its accounts and sign-in tokens in the run's data folder, so a session
# remembered with "Remember me" survives a restart; delete the folder to start afresh.
if ! start_fake "$run_dir/backend.log" 'fake backend listening' \
    node tests/fakes/backend.mjs --port 8000 --state "$run_dir/state.json"; then
  echo "scripts/run.sh: the fake backend did not start on port 8000 (is another program using" \
    "the port? see the message above); not starting the program" >&2
  exit 1
fi

media_ready=no
if [ "$fake_media" = ON ]; then
  # A secret of this run, shared by the fake media host and the program through the environment;
  # the host makes a certificate authority and a server certificate in the run's folder.
  media_dir=$run_dir/media
  mkdir -p "$media_dir"
  secret=${CLOUDINARY_API_SECRET:-$(od -An -N18 -tx1 /dev/urandom | tr -d ' \n')}
  if CLOUDINARY_API_SECRET=$secret start_fake "$run_dir/media-host.log" '"ca"' \
      node tests/fakes/media-host.mjs --port 8443 --cert-dir "$media_dir"; then
    media_ready=yes
  else
    echo "scripts/run.sh: the fake media host did not start on port 8443 (see the message above);" \
      "screenshot uploads will fail in this run" >&2
  fi
fi

# The attendance-terminal server listens on port 81, which needs root (or a lowered
# net.ipv4.ip_unprivileged_port_start).
if [ -z "${VZ_TERMINAL_SERVER_URL:-}" ]; then
  if [ "$(id -u)" = 0 ] || [ "$(cat /proc/sys/net/ipv4/ip_unprivileged_port_start 2>/dev/null || echo 1024)" -le 81 ]; then
    if ! start_fake "$run_dir/terminal-server.log" 'fake terminal server listening' \
        node tests/fakes/terminal-server.mjs --port 81; then
      echo "scripts/run.sh: the fake terminal server did not start on port 81 (see the message" \
        "above); the biometric tab has no server in this run" >&2
    fi
  else
    echo "scripts/run.sh: not root, so the fake attendance-terminal server (port 81) is not" \
      "started; for the biometric tab run: sudo node tests/fakes/terminal-server.mjs --port 81" >&2
  fi
fi

# The UI's time-zone gate wants Asia/Colombo, the organisation's zone; the fake's days are there.
# The secret goes through the environment only (the program removes it from there at start).
if [ "$media_ready" = yes ]; then
  CLOUDINARY_API_SECRET=$secret VZ_DANGEROUS_MEDIA_CA_FILE=$media_dir/ca.pem \
    VZ_DANGEROUS_MEDIA_CERT_FILE=$media_dir/server.pem TZ=Asia/Colombo build/app/veraro-zuzova
else
  TZ=Asia/Colombo build/app/veraro-zuzova
fi
