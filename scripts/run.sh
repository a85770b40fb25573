#!/usr/bin/env bash
# Installs what is missing, builds the program and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

if [[ ! -x build/vornel ]]; then
  echo "build finished; the window is not part of this build yet"
  exit 0
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "no display available (DISPLAY and WAYLAND_DISPLAY are unset): built build/vornel but cannot open its window" >&2
  exit 1
fi
exec build/vornel
