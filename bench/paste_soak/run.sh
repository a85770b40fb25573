#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Huge pastes into the real window on Xvfb under ja_JP.UTF-8, each figure
# against its target: the idle program's CPU with 1 MB of digits, Arabic or
# Hebrew in the focused box; how soon a click after a 1 MB paste shows its
# result, and the CPU of later clicks and a select-all; the memory of 50
# pastes of 65,000 characters and of 50 pastes of 1 MB into Text1.
# Usage: bench/paste_soak/run.sh [build-dir (default build)]
set -euo pipefail

if [[ "${1:-}" != --inside ]]; then
  cd "$(dirname "$0")/../.."
  build=${1:-build}
  command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }
  cmake -S . -B "$build" -DVORNEL_BUILD_UI=ON -DVORNEL_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" -j "$(nproc)" --target paste_soak >/dev/null
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" --inside "$build/bench/paste_soak/paste_soak"
fi

program=$2
unset QT_QPA_PLATFORM  # the X server's own platform, xcb
export LC_ALL=ja_JP.UTF-8
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for script in digits arabic hebrew; do "$program" idle "$script" 2>/dev/null; done
for script in digits arabic hebrew; do "$program" freeze "$script" 2>/dev/null; done
"$program" memory 50 65000 2>/dev/null
"$program" memory 50 1048576 2>/dev/null
