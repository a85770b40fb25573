#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a Monte Carlo band costs a plot: the wall time of `--response` and of
# `--plot` (and of both together) for the same design and trials, by default
# an order-20 Bessel ladder with 20,000 trials of ±5 % parts. Runs interleave,
# so that a machine that slows down slows every case alike.
# Usage: bench/monte_carlo_plot/run.sh [vornel-ladder] [runs (default 3)] [trials (default 20000)]
set -euo pipefail

program=${1:-build/vornel-ladder}
runs=${2:-3}
trials=${3:-20000}
[[ -x $program ]] || { echo "no program at $program (build the vornel-ladder target)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

design=(--tolerance 5 --trials "$trials" bessel 20 10 50)
response=("$program" --response "${design[@]}")
plot=("$program" --plot "$work/plot.png" "${design[@]}")
both=("$program" --response --plot "$work/both.png" "${design[@]}")
cases=(response plot both)

source "$(dirname "$0")/../timing.sh"

for ((i = 0; i < runs; ++i)); do
  for name in "${cases[@]}"; do echo $(($(measure_us "$name") / 1000)) >>"$work/$name"; done
done
printf '%d runs each, %d trials, median wall time (s)\n' "$runs" "$trials"
for name in "${cases[@]}"; do
  printf '%-9s %8.2f\n' "$name" "$(median <"$work/$name" | awk '{ print $1 / 1000 }')"
done
printf 'plot ÷ response: %.2f\n' \
  "$(awk -v p="$(median <"$work/plot")" -v r="$(median <"$work/response")" 'BEGIN { print p / r }')"
