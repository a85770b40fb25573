#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Memory under repeated huge pastes: 50 pastes of 1 MB into Text1 and Text2 in
# turn, each followed by a press, on the offscreen platform. Prints the
# resident memory after the first paste, at its peak and at the end.
# Usage: bench/paste_soak/run.sh [build-dir (default build)] [pastes] [characters]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake -S . -B "$build" -DVORNEL_BUILD_UI=ON -DVORNEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target paste_soak >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/paste_soak/paste_soak" "${2:-50}" "${3:-1048576}" 2>/dev/null
