#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, with apt, whatever the build needs and is missing. Safe to run again:
# nothing is reinstalled when present. Usage: install-deps.sh run|package|test
set -euo pipefail

# What building and running the window needs, and vornel-ladder's plots
# (QCustomPlot, which also brings its Qt 5 build; SVG through Qt Svg), and
# Boost.Math for the elliptic synthesis (header only).
run_packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev libfontconfig-dev libxcb1-dev
  libeigen3-dev libexpected-dev nlohmann-json3-dev libboost-dev
  libqcustomplot-dev qt6-svg-dev
  fonts-ipafont-gothic
)
# What building the Debian package needs on top: dpkg-buildflags and
# dpkg-shlibdeps, file for cpack, help2man for the vornel-ladder man page.
package_packages=(
  dpkg-dev file help2man
)
# What building and running every test needs on top.
test_packages=(
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils imagemagick time
  ngspice python3-scikit-rf
  desktop-file-utils appstream lintian man-db librsvg2-bin
  locales fonts-noto-cjk
)
# Locales the tests run under: the users' own, a decimal comma, and a
# decimal point of two bytes.
test_locales=(ja_JP de_DE ps_AF)

mode=${1:-run}
case $mode in
  run) wanted=("${run_packages[@]}") ;;
  package) wanted=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) wanted=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 run|package|test" >&2
    exit 2
    ;;
esac

# Generates each wanted locale that is not there yet (as root).
make_locales() {
  local name
  for name in "$@"; do
    if ! locale -a 2>/dev/null | grep -qx "${name}.utf8"; then
      echo "generating the locale ${name}.UTF-8"
      localedef -i "$name" -f UTF-8 "${name}.UTF-8"
    fi
  done
}

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} > 0)); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "missing packages: ${missing[*]} (run as root, or install them with apt)" >&2
    exit 1
  fi
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [[ $mode == test ]]; then
  make_locales "${test_locales[@]}"
fi
