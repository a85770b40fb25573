# SPDX-License-Identifier: GPL-3.0-or-later
# Shell helpers of the process benchmarks, sourced by their run.sh scripts.

# One run of the command in the array named $1, wall time in microseconds,
# taken with bash's own clock so that no extra process is counted.
measure_us() {
  declare -n argv=$1
  local start end
  start=${EPOCHREALTIME/[.,]/}
  "${argv[@]}" >/dev/null
  end=${EPOCHREALTIME/[.,]/}
  echo $((end - start))
}

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
