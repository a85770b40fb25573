#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the committed PNG icons from vornel.svg with rsvg-convert (Debian
# package librsvg2-bin). Run it after changing the SVG and commit the result;
# the package test checks that the PNGs still match a fresh rendering.
# Usage: render-icons.sh [OUTPUT_DIR]   (default: this folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
mkdir -p "$out/icons"

# The 48 px icon is also compiled into the window (ui/window_icon_pixels.h).
rsvg-convert -w 48 -h 48 "$here/vornel.svg" -o "$out/vornel.png"
for size in 16 32 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$here/vornel.svg" -o "$out/icons/vornel-$size.png"
done
