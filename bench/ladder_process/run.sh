#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# vornel-ladder as a whole process: the median wall time of many runs of
# (a) the element table alone and (b) a design writing one PNG plot, from
# launch to exit. With hyperfine installed it does the timing (and
# reports its mean and spread too); otherwise a loop timed with bash's own
# clock ($EPOCHREALTIME), so that no extra process is counted.
# Usage: bench/ladder_process/run.sh [vornel-ladder (default build/vornel-ladder)] [runs (default 20)]
set -euo pipefail

program=${1:-build/vornel-ladder}
runs=${2:-20}
[[ -x $program ]] || { echo "no program at $program (build the vornel-ladder target)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

table=("$program" bessel 3 10 50)
plot=("$program" --plot "$work/plot.png" bessel 5 10 50)
# The plot case is only run when this build can plot.
cases=(table)
if "${plot[@]}" >/dev/null 2>&1; then cases+=(plot); fi

if command -v hyperfine >/dev/null; then
  commands=()
  for name in "${cases[@]}"; do
    declare -n argv=$name
    commands+=("$(printf '%q ' "${argv[@]}")")
  done
  exec hyperfine -N --warmup 3 --runs "$runs" "${commands[@]}"
fi

source "$(dirname "$0")/../timing.sh"

# One case after the other, not interleaved: a plot run loads Qt and would
# leave the caches colder for the table run after it.
for name in "${cases[@]}"; do
  measure_us "$name" >/dev/null
  measure_us "$name" >/dev/null
  for ((i = 0; i < runs; ++i)); do measure_us "$name" >>"$work/$name"; done
done
printf '%d runs each, launch to exit, median and minimum (ms)\n' "$runs"
for name in "${cases[@]}"; do
  declare -n argv=$name
  printf '%-6s %8.2f %8.2f   %s\n' "$name" \
    "$(median <"$work/$name" | awk '{ print $1 / 1000 }')" \
    "$(sort -g "$work/$name" | head -n 1 | awk '{ print $1 / 1000 }')" \
    "${argv[*]:1}"
done
