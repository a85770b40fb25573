#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the window against a minimal Japanese Qt program, on Xvfb: the
# time from launch until the window's first frame is painted (each program
# reports it, then ends), and the peak resident memory, as the median of many
# interleaved runs, side by side. Target: at most 1.2 times the minimal
# program on both. STARTUP_COLD=1 drops the page cache before every run.
# Usage: bench/startup/run.sh [build-dir (default build)] [runs (default 30)]
set -euo pipefail

if [[ "${1:-}" != --inside ]]; then
  cd "$(dirname "$0")/../.."
  build=${1:-build}
  runs=${2:-30}
  for tool in xvfb-run /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (Debian packages xvfb, time)" >&2; exit 1; }
  done
  cmake -S . -B "$build" -DVORNEL_BUILD_UI=ON -DVORNEL_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" -j "$(nproc)" --target startup_vornel startup_minimal >/dev/null
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" --inside "$build/bench/startup" "$runs"
fi

dir=$2
runs=$3
unset QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/measure.sh"

compare "$dir/startup_minimal" "minimal Japanese Qt" "$dir/startup_vornel" "vornel (Form1)" "$runs"
awk -v ts="$(cut -d' ' -f1 "$work/b" | median)" -v ts0="$(cut -d' ' -f1 "$work/a" | median)" \
  -v tm="$(cut -d' ' -f3 "$work/b" | median)" -v tm0="$(cut -d' ' -f3 "$work/a" | median)" 'BEGIN {
    printf "target <= 1.20: time to shown %s, memory %s\n", (ts / ts0 <= 1.2 ? "met" : "MISSED"),
      (tm / tm0 <= 1.2 ? "met" : "MISSED")
  }'
