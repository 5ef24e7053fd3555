#!/usr/bin/env bash
# Renders the brand pictures from their SVG sources into the committed PNG files (8-bit RGBA).
# Only needed after an SVG changes; the build uses the committed PNGs. Needs rsvg-convert
# (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../ui/src/assets"
rsvg-convert -w 2419 -h 714 veraro-logo.svg -o veraro-logo.png
rsvg-convert -w 128 -h 128 veraro-emblem.svg -o veraro-emblem.png
