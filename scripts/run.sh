#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
# Only what the window needs: the test libraries are not installed for a plain run.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNEL_BUILD_TESTS=OFF -DVORNEL_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "no display available (DISPLAY and WAYLAND_DISPLAY are unset): built build/vornel but cannot open its window" >&2
  exit 1
fi
exec build/vornel
