#!/usr/bin/env bash
# Synthesises the employee console's four notification sounds (MPEG-1 Layer III, 44.1 kHz) into
# ui/src/assets/. Run once by hand when a sound should change; the build uses the committed files.
# Needs sox with MP3 support (Debian: sox libsox-fmt-mp3).
set -euo pipefail
cd "$(dirname "$0")/../ui/src/assets"

render() {
  local name=$1
  shift
  sox -n -r 44100 -c 1 -b 16 "/tmp/vz-$name.wav" "$@"
  sox "/tmp/vz-$name.wav" -C 96 -r 44100 "$name.mp3"
  rm -f "/tmp/vz-$name.wav"
}

# Start of tracked time: a rising two-note chime.
render 2568-preview synth 0.12 sine 660 fade q 0.005 0.12 0.04 : synth 0.22 sine 990 fade q 0.005 0.22 0.12 gain -6
# Stop of tracked time: the same two notes falling.
render 2569-preview synth 0.12 sine 990 fade q 0.005 0.12 0.04 : synth 0.26 sine 660 fade q 0.005 0.26 0.16 gain -6
# Sign-out: three descending soft notes.
render 2570-preview synth 0.1 sine 880 fade q 0.005 0.1 0.03 : synth 0.1 sine 740 fade q 0.005 0.1 0.03 : synth 0.3 sine 587 fade q 0.005 0.3 0.2 gain -8
# Screenshot: a short shutter-like click of filtered noise.
render 2571-preview synth 0.06 pinknoise fade q 0.002 0.06 0.04 highpass 1500 gain -10
