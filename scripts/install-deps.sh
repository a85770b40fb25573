#!/usr/bin/env bash
# Installs, with apt, whatever the build needs and is missing. Safe to run again:
# nothing is reinstalled when present. Usage: install-deps.sh run|test
set -euo pipefail

# What building and running the window needs.
run_packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev libfontconfig-dev
  libeigen3-dev
  fonts-ipafont-gothic
)
# What building and running every test needs on top.
test_packages=(
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils imagemagick time
  ngspice python3-scikit-rf
  dpkg-dev file desktop-file-utils
)

wanted=("${run_packages[@]}")
if [[ "${1:-run}" == test ]]; then
  wanted+=("${test_packages[@]}")
fi

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi
if [[ $(id -u) -ne 0 ]]; then
  echo "missing packages: ${missing[*]} (run as root, or install them with apt)" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
