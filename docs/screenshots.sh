#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots of the real program on Xvfb, under the
# Japanese locale its users run it in: the window after a Bessel order-5
# press at 10 MHz and 50 ohms (docs/screenshot.png), and the same with the
# response window of order 5's series-first drawing beside it, E24 parts
# shown and listed (docs/screenshot-response.png). Needs xvfb, xdotool and imagemagick.
# Usage: docs/screenshots.sh [build-dir (default build)]
set -euo pipefail

if [[ "${1:-}" != --inside ]]; then
  cd "$(dirname "$0")/.."
  build=${1:-build}
  cmake --build "$build" -j "$(nproc)" --target vornel vornel-response >/dev/null
  exec xvfb-run -a -s "-screen 0 2300x1000x24" "$0" --inside "$build"
fi

build=$2
unset QT_QPA_PLATFORM
export LC_ALL=ja_JP.UTF-8
"$build/vornel" 2>/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# The window with the given title, once it is on screen.
window_titled() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [[ -n $id ]] && {
      echo "$id"
      return
    }
    sleep 0.1
  done
  echo "no window titled $1" >&2
  exit 1
}

# Clicks (or double-clicks) at a control's centre, in the window's pixels.
click() { xdotool mousemove --window "$1" "$2" "$3" click --repeat "${4:-1}" --delay 80 1; }

main=$(window_titled Form1)
xdotool windowmove --sync "$main" 0 0
click "$main" 72 116 && xdotool type --delay 30 10   # Text1
click "$main" 72 172 && xdotool type --delay 30 50   # Text2
click "$main" 1172 280                               # Command9, Bessel order 5
xdotool mousemove 1300 900                           # nothing under the pointer
sleep 1
import -window root -crop 1272x766+0+0 +repage docs/screenshot.png

click "$main" 1021 347 2                             # Image21: order 5, series-first
response=$(window_titled "5次 直列始まり — 周波数特性")
xdotool windowmove --sync "$response" 1282 0
xdotool windowsize --sync "$response" 968 766
sleep 0.5
click "$response" 84 73                              # 標準値: E24 parts, listed
sleep 0.5
click "$response" 400 300                            # marker A on the magnitude panel
xdotool keydown shift && click "$response" 700 300 && xdotool keyup shift   # marker B
xdotool mousemove --window "$response" 640 330       # the readout under the pointer
sleep 1
import -window root -crop 2250x766+0+0 +repage docs/screenshot-response.png
echo "wrote docs/screenshot.png and docs/screenshot-response.png"
