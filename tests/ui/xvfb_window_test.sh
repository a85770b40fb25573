#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a real X server (Xvfb): it opens a window captioned
# "Form1" whose client area is 1272 x 766, and what the window shows is not
# blank. Exits 77 (skipped) only when xvfb-run is missing.
# Usage: xvfb_window_test.sh path/to/vornel
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [[ "${1:-}" != --inside ]]; then
  program=${1:?usage: xvfb_window_test.sh path/to/vornel}
  if ! command -v xvfb-run >/dev/null; then
    echo "SKIP: xvfb-run is not installed (Debian package xvfb)"
    exit 77
  fi
  for tool in xwininfo import convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (Debian packages x11-utils, imagemagick)"
  done
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" --inside "$program"
fi

program=$2
unset QT_QPA_PLATFORM  # the X server's own platform, xcb
work=$(mktemp -d)
"$program" >"$work/log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

# The window appears within a few seconds.
for _ in $(seq 100); do
  if xwininfo -name Form1 >"$work/info" 2>/dev/null && grep -q 'Map State: IsViewable' "$work/info"; then
    break
  fi
  kill -0 "$pid" 2>/dev/null || { cat "$work/log" >&2; fail "the program ended before its window opened"; }
  sleep 0.1
done
grep -q 'Map State: IsViewable' "$work/info" || fail "no viewable window named Form1 after 10 s"

width=$(awk '/^ *Width:/ {print $2}' "$work/info")
height=$(awk '/^ *Height:/ {print $2}' "$work/info")
window=$(awk '/Window id:/ {print $4}' "$work/info")
[[ "$width" == 1272 && "$height" == 766 ]] || fail "client area is ${width} x ${height}, not 1272 x 766"

# The first frame may take a moment: retry the screenshot for up to 5 s.
# Blank would be a single colour; the window holds text, boxes and pictures.
for _ in $(seq 25); do
  import -window "$window" "$work/shot.png" 2>/dev/null || true
  if [[ -s "$work/shot.png" ]]; then
    size=$(convert "$work/shot.png" -format '%w x %h' info:)
    colours=$(convert "$work/shot.png" -format '%k' info:)
    # Share of pixels that differ from the background, the top-left corner's colour.
    background=$(convert "$work/shot.png" -format '%[pixel:p{0,0}]' info:)
    drawn=$(convert "$work/shot.png" -fill black +opaque "$background" -fill white -opaque "$background" \
      -format '%[fx:1-mean]' info:)
    if ((colours >= 16)) && awk -v d="$drawn" 'BEGIN { exit !(d >= 0.02) }'; then
      echo "window $window: ${width} x ${height}, screenshot ${size}, ${colours} colours, ${drawn} of it drawn"
      exit 0
    fi
  fi
  sleep 0.2
done
fail "the window looks blank: ${colours:-0} colours, ${drawn:-0} of it drawn"
