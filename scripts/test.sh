#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test: the main
# build's tests, the same tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
fuzz_seconds=${VORNEL_FUZZ_SECONDS:-30}

scripts/install-deps.sh test

echo "== main build and tests"
# Built as the Debian package is (hardened flags, every man page), so that its
# package test can hold the package to lintian.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNEL_BUILD_TESTS=ON -DVORNEL_BUILD_BENCH=ON \
  -DVORNEL_DEBIAN_PACKAGE=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVORNEL_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzzing for ${fuzz_seconds} s per target"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVORNEL_BUILD_FUZZ=ON -DVORNEL_BUILD_TESTS=OFF -DVORNEL_BUILD_UI=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
# Each target starts from its corpus kept in fuzz/corpus/<target> and adds
# what it finds in build-fuzz/corpus/<target>. 4096 bytes reach the reading of
# more than 800 significant digits, even in full-width digits.
for target in ladder_fuzz cli_fuzz; do
  echo "-- ${target}"
  mkdir -p "build-fuzz/corpus/${target}"
  build-fuzz/fuzz/"${target}" -max_total_time="$fuzz_seconds" -max_len=4096 \
    -dict="fuzz/${target}.dict" -print_final_stats=1 -artifact_prefix=build-fuzz/ \
    "build-fuzz/corpus/${target}" "fuzz/corpus/${target}" 2>&1 | tail -n 12
done

echo "all tests passed"
