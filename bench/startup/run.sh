#!/usr/bin/env bash
# Start-up of the window against a minimal Japanese Qt program, on Xvfb: the
# wall time from process start until the window is first shown (each program
# ends right after its first expose), and the peak resident memory, as the
# median of many runs, side by side. Target: at most 1.2 times the minimal
# program on both.
# Usage: bench/startup/run.sh [build-dir (default build)] [runs (default 20)]
set -euo pipefail

if [[ "${1:-}" != --inside ]]; then
  cd "$(dirname "$0")/../.."
  build=${1:-build}
  runs=${2:-20}
  for tool in xvfb-run /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (Debian packages xvfb, time)" >&2; exit 1; }
  done
  cmake -S . -B "$build" -DVORNEL_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" -j "$(nproc)" --target startup_vornel startup_minimal >/dev/null
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" --inside "$build/bench/startup" "$runs"
fi

dir=$2
runs=$3
unset QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: "<wall ms> <time's %e s> <peak RSS KB> <user + system CPU ms>".
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f "%e %M %U %S" -o "$work/time" timeout 30 "$1" >/dev/null 2>&1 ||
    { echo "$1 failed or did not show its window" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v wall=$(((end - start) / 1000000)) '{ printf "%d %s %s %d\n", wall, $1, $2, ($3 + $4) * 1000 }' "$work/time"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

programs=(startup_minimal startup_vornel)
for program in "${programs[@]}"; do  # warm the font and page caches
  measure "$dir/$program" >/dev/null
  measure "$dir/$program" >/dev/null
done
for ((i = 0; i < runs; ++i)); do  # interleaved, so drift hits both alike
  for program in "${programs[@]}"; do measure "$dir/$program" >>"$work/$program"; done
done

declare -A wall elapsed rss cpu
for program in "${programs[@]}"; do
  wall[$program]=$(cut -d' ' -f1 "$work/$program" | median)
  elapsed[$program]=$(cut -d' ' -f2 "$work/$program" | median)
  rss[$program]=$(cut -d' ' -f3 "$work/$program" | median)
  cpu[$program]=$(cut -d' ' -f4 "$work/$program" | median)
done

row() { printf '%-22s %10s %12s %14s %14s\n' "$@"; }
printf '%d runs each on Xvfb, medians; CPU (user + system, in 10 ms steps) for reference\n' "$runs"
row program "wall (ms)" "time %e (s)" "peak RSS (KB)" "CPU (ms)"
row "minimal Japanese Qt" "${wall[startup_minimal]}" "${elapsed[startup_minimal]}" \
  "${rss[startup_minimal]}" "${cpu[startup_minimal]}"
row "vornel (Form1)" "${wall[startup_vornel]}" "${elapsed[startup_vornel]}" \
  "${rss[startup_vornel]}" "${cpu[startup_vornel]}"
awk -v w="${wall[startup_vornel]}" -v w0="${wall[startup_minimal]}" \
  -v m="${rss[startup_vornel]}" -v m0="${rss[startup_minimal]}" \
  -v c="${cpu[startup_vornel]}" -v c0="${cpu[startup_minimal]}" 'BEGIN {
    tw = w / w0; tm = m / m0
    printf "%-22s %10.2f %12s %14.2f %14.2f\n", "ratio", tw, "", tm, (c0 > 0 ? c / c0 : 0)
    printf "target <= 1.20: time %s, memory %s\n", (tw <= 1.2 ? "met" : "MISSED"), (tm <= 1.2 ? "met" : "MISSED")
  }'
