#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Interleaved A/B timing of two Google Benchmark binaries.

Runs the baseline binary and the candidate binary in turn, PAIRS times, with
the order flipped on every pair so that slow drifts in machine load fall on
both sides alike. Each run is a fresh process with one repetition of every
benchmark the filter selects. For each benchmark it prints the median of the
per-pair ratios candidate/baseline, a bootstrap 95 % interval of that median,
and a two-sided sign test of "ratio = 1".

Usage:
  bench/ab.py BASE_BIN NEW_BIN --filter '^BM_StepModel/0$' [--pairs 60]
              [--min-time 0.05] [--metric cpu_time|real_time] [--raw out.json]

Example (baseline tree and this tree, both built with -DVORNEL_BUILD_BENCH=ON):
  bench/ab.py ../wt-base/build/bench/analysis_bench build/bench/analysis_bench \
      --filter '^BM_(StepModel|StepMetrics)/[02]$' --pairs 60

A ratio below 1 means the candidate is faster. cpu_time is the default metric
because it is less disturbed by other processes on a shared machine.
"""

import argparse
import json
import math
import random
import statistics
import subprocess
import sys


def run_once(binary, args):
    """One process run; returns {benchmark name: time in ns}."""
    cmd = [binary, "--benchmark_format=json", "--benchmark_repetitions=1",
           "--benchmark_filter=" + args.filter]
    if args.min_time is not None:
        cmd.append("--benchmark_min_time=" + str(args.min_time))
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration":
            continue
        scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
        times[b["name"]] = b[args.metric] * scale
    return times


def bootstrap_median_ci(ratios, draws=5000, level=0.95):
    rng = random.Random(1)
    n = len(ratios)
    meds = sorted(statistics.median(rng.choices(ratios, k=n)) for _ in range(draws))
    lo = meds[int((1 - level) / 2 * draws)]
    hi = meds[int((1 + level) / 2 * draws) - 1]
    return lo, hi


def sign_test_p(ratios):
    """Two-sided exact sign test of median ratio 1 (ties dropped)."""
    above = sum(r > 1 for r in ratios)
    below = sum(r < 1 for r in ratios)
    n = above + below
    if n == 0:
        return 1.0
    k = min(above, below)
    tail = sum(math.comb(n, i) for i in range(k + 1)) / 2 ** n
    return min(1.0, 2 * tail)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("base")
    p.add_argument("new")
    p.add_argument("--filter", required=True)
    p.add_argument("--pairs", type=int, default=60)
    p.add_argument("--min-time", type=float, default=None)
    p.add_argument("--metric", choices=["cpu_time", "real_time"], default="cpu_time")
    p.add_argument("--raw", help="write every pair's times to this JSON file")
    args = p.parse_args()

    pairs = []
    for i in range(args.pairs):
        if i % 2 == 0:
            a = run_once(args.base, args)
            b = run_once(args.new, args)
        else:
            b = run_once(args.new, args)
            a = run_once(args.base, args)
        pairs.append((a, b))
        print(f"pair {i + 1}/{args.pairs}", file=sys.stderr, flush=True)

    if args.raw:
        with open(args.raw, "w") as f:
            json.dump(pairs, f)

    names = [n for n in pairs[0][0] if all(n in a and n in b for a, b in pairs)]
    print(f"{'benchmark':40} {'n':>4} {'base med':>12} {'new med':>12} "
          f"{'ratio':>7} {'95% CI':>17} {'sign p':>8}")
    for name in names:
        ratios = [b[name] / a[name] for a, b in pairs]
        lo, hi = bootstrap_median_ci(ratios)
        print(f"{name:40} {len(ratios):4d} "
              f"{statistics.median(a[name] for a, _ in pairs) / 1e3:10.2f}us "
              f"{statistics.median(b[name] for _, b in pairs) / 1e3:10.2f}us "
              f"{statistics.median(ratios):7.3f} [{lo:6.3f}, {hi:6.3f}] "
              f"{sign_test_p(ratios):8.2g}")


if __name__ == "__main__":
    main()
