#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test program on a real X server (Xvfb) with Qt's own X11
# platform, so that what it checks is what a desktop draws. Exits 77
# (skipped) only when xvfb-run is missing.
# Usage: xvfb_run_test.sh path/to/test [test arguments]
set -euo pipefail
if ! command -v xvfb-run >/dev/null; then
  echo "SKIP: xvfb-run is not installed (Debian package xvfb)"
  exit 77
fi
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
