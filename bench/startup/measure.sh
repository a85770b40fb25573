# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by run.sh and ab.sh, sourced inside an X server: times start-up
# programs built with quit_on_first_expose.cpp, interleaved, and reports.

# One run of $1: "<shown ms> <whole run ms> <peak RSS KB> <user + system CPU ms>".
# The program reports when its first frame was painted, counted from the
# launch time taken here; the whole run adds its exit. With STARTUP_COLD=1 the
# page cache is dropped first (as root), so that libraries and fonts are read
# from disk as on a first start after boot.
measure() {
  local start end shown
  if [[ "${STARTUP_COLD:-0}" == 1 ]]; then
    sync
    echo 3 >/proc/sys/vm/drop_caches
  fi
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

# compare BASE LABEL_BASE OTHER LABEL_OTHER RUNS: warms both programs up, runs
# them RUNS times each in alternating order (AB BA AB ...), so that drift and
# whatever one run leaves the X server to clean up hit both alike, then prints
# the medians, OTHER ÷ BASE, and the quartiles of each back-to-back pair's
# ratio, which show how far this machine's noise moves the result. The runs
# stay in $work/a and $work/b.
compare() {
  local base=$1 base_label=$2 other=$3 other_label=$4 runs=$5 i program label
  : >"$work/a"
  : >"$work/b"
  for program in "$base" "$other"; do
    measure "$program" >/dev/null
    measure "$program" >/dev/null
  done
  for ((i = 0; i < runs; ++i)); do
    if ((i % 2)); then
      measure "$other" >>"$work/b"
      measure "$base" >>"$work/a"
    else
      measure "$base" >>"$work/a"
      measure "$other" >>"$work/b"
    fi
  done

  row() { printf '%-24s %10s %14s %14s %10s\n' "$@"; }
  printf '%d runs each on Xvfb%s, medians; whole run and CPU (10 ms steps) for reference\n' \
    "$runs" "$([[ "${STARTUP_COLD:-0}" == 1 ]] && echo ', page cache dropped before each run')"
  row program "shown (ms)" "whole run (ms)" "peak RSS (KB)" "CPU (ms)"
  for label in a b; do
    row "$([[ $label == a ]] && echo "$base_label" || echo "$other_label")" \
      "$(cut -d' ' -f1 "$work/$label" | median)" "$(cut -d' ' -f2 "$work/$label" | median)" \
      "$(cut -d' ' -f3 "$work/$label" | median)" "$(cut -d' ' -f4 "$work/$label" | median)"
  done
  awk -v s="$(cut -d' ' -f1 "$work/b" | median)" -v s0="$(cut -d' ' -f1 "$work/a" | median)" \
    -v w="$(cut -d' ' -f2 "$work/b" | median)" -v w0="$(cut -d' ' -f2 "$work/a" | median)" \
    -v m="$(cut -d' ' -f3 "$work/b" | median)" -v m0="$(cut -d' ' -f3 "$work/a" | median)" \
    -v c="$(cut -d' ' -f4 "$work/b" | median)" -v c0="$(cut -d' ' -f4 "$work/a" | median)" 'BEGIN {
      printf "%-24s %10.2f %14.2f %14.2f %10.2f\n", "ratio", s / s0, w / w0, m / m0, (c0 > 0 ? c / c0 : 0)
    }'
  paste -d' ' "$work/b" "$work/a" | awk '{ print $1 / $5 }' | sort -g |
    awk '{ v[NR] = $1 } END {
      q1 = v[int((NR + 3) / 4)]; q3 = v[int((3 * NR + 3) / 4)]
      mid = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "time to shown, ratio of each pair: lower quartile %.2f, median %.2f, upper quartile %.2f\n", q1, mid, q3
    }'
}
