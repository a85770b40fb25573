#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A/B of two start-up programs built with quit_on_first_expose.cpp (two builds
# of startup_vornel, say, one with a change and one without), interleaved on
# Xvfb, as run.sh measures them. An optimisation earns its place only when the
# gain stands clear of the pair-ratio quartiles over at least 60 runs.
# STARTUP_COLD=1 drops the page cache before every run (as root).
# Usage: bench/startup/ab.sh PROGRAM_A PROGRAM_B [runs (default 60)]
set -euo pipefail

if [[ "${1:-}" != --inside ]]; then
  [[ $# -ge 2 ]] || { echo "usage: $0 PROGRAM_A PROGRAM_B [runs]" >&2; exit 2; }
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" --inside "$(realpath "$1")" "$(realpath "$2")" "${3:-60}"
fi

unset QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/measure.sh"

compare "$2" "A: $(basename "$(dirname "$2")")/$(basename "$2")" \
  "$3" "B: $(basename "$(dirname "$3")")/$(basename "$3")" "$4"
echo "ratio is B / A"
