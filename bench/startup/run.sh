#!/usr/bin/env bash
# Start-up of the window against a minimal Japanese Qt program, on Xvfb: the
# time from launch until the window's first frame is painted (each program
# reports it, then ends), and the peak resident memory, as the median of many
# interleaved runs, side by side. Target: at most 1.2 times the minimal
# program on both.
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

# One run: "<shown ms> <whole run ms> <peak RSS KB> <user + system CPU ms>". The
# program itself reports when its first frame was painted, counted from the
# launch time taken here; the whole run adds its exit.
measure() {
  local start end shown
  start=$(date +%s%N)
  STARTUP_LAUNCH_NS=$start /usr/bin/time -f "%M %U %S" -o "$work/time" timeout 30 "$1" \
    >"$work/out" 2>/dev/null || { echo "$1 failed or did not show its window" >&2; exit 1; }
  end=$(date +%s%N)
  shown=$(awk '/^shown_us / { print $2 }' "$work/out")
  [[ -n "$shown" ]] || { echo "$1 did not report its first frame" >&2; exit 1; }
  awk -v shown="$shown" -v wall=$(((end - start) / 1000)) \
    '{ printf "%.1f %.1f %s %d\n", shown / 1000, wall / 1000, $1, ($2 + $3) * 1000 }' "$work/time"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

programs=(startup_minimal startup_vornel)
for program in "${programs[@]}"; do  # warm the font and page caches
  measure "$dir/$program" >/dev/null
  measure "$dir/$program" >/dev/null
done
# Interleaved in alternating order (AB BA AB ...), so that drift, and whatever
# one run leaves the X server to clean up for the next, hit both alike.
for ((i = 0; i < runs; ++i)); do
  order=("${programs[@]}")
  ((i % 2)) && order=("${programs[1]}" "${programs[0]}")
  for program in "${order[@]}"; do measure "$dir/$program" >>"$work/$program"; done
done

declare -A shown whole rss cpu
for program in "${programs[@]}"; do
  shown[$program]=$(cut -d' ' -f1 "$work/$program" | median)
  whole[$program]=$(cut -d' ' -f2 "$work/$program" | median)
  rss[$program]=$(cut -d' ' -f3 "$work/$program" | median)
  cpu[$program]=$(cut -d' ' -f4 "$work/$program" | median)
done

row() { printf '%-22s %10s %14s %14s %10s\n' "$@"; }
printf '%d runs each on Xvfb, medians; whole run and CPU (10 ms steps) for reference\n' "$runs"
row program "shown (ms)" "whole run (ms)" "peak RSS (KB)" "CPU (ms)"
for program in "${programs[@]}"; do
  label="vornel (Form1)"
  [[ $program == startup_minimal ]] && label="minimal Japanese Qt"
  row "$label" "${shown[$program]}" "${whole[$program]}" "${rss[$program]}" "${cpu[$program]}"
done
awk -v s="${shown[startup_vornel]}" -v s0="${shown[startup_minimal]}" \
  -v w="${whole[startup_vornel]}" -v w0="${whole[startup_minimal]}" \
  -v m="${rss[startup_vornel]}" -v m0="${rss[startup_minimal]}" \
  -v c="${cpu[startup_vornel]}" -v c0="${cpu[startup_minimal]}" 'BEGIN {
    ts = s / s0; tm = m / m0
    printf "%-22s %10.2f %14.2f %14.2f %10.2f\n", "ratio", ts, w / w0, tm, (c0 > 0 ? c / c0 : 0)
    printf "target <= 1.20: time to shown %s, memory %s\n", (ts <= 1.2 ? "met" : "MISSED"), (tm <= 1.2 ? "met" : "MISSED")
  }'
# Each pair of runs launched back to back gives a ratio of its own; their
# quartiles show how far this machine's noise moves the result.
paste -d' ' "$work/startup_vornel" "$work/startup_minimal" | awk '{ print $1 / $5 }' | sort -g |
  awk '{ v[NR] = $1 } END {
    q1 = v[int((NR + 3) / 4)]; q3 = v[int((3 * NR + 3) / 4)]
    mid = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "time to shown, ratio of each pair: lower quartile %.2f, median %.2f, upper quartile %.2f\n", q1, mid, q3
  }'
