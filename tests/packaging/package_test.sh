#!/usr/bin/env bash
# Checks what the build folder installs and packages.
#   package_test.sh install BUILD_DIR  - `cmake --install` into a scratch prefix:
#                                        the XDG files are in place and the
#                                        desktop entry passes desktop-file-validate
#   package_test.sh deb BUILD_DIR      - `cpack -G DEB`: the package's files and
#                                        its Depends line, read with dpkg-deb
set -euo pipefail

mode=$1
build=$(cd "$2" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vornel-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The files every install of the program holds, relative to the prefix.
files=(
  bin/vornel
  bin/vornel-ladder
  share/applications/vornel.desktop
  share/icons/hicolor/scalable/apps/vornel.svg
  share/icons/hicolor/48x48/apps/vornel.png
)

case $mode in
  install)
    prefix=$scratch/prefix
    cmake --install "$build" --prefix "$prefix" >/dev/null
    for file in "${files[@]}"; do
      [[ -f $prefix/$file ]] || fail "cmake --install did not put $file"
    done
    [[ -x $prefix/bin/vornel ]] || fail "bin/vornel is not executable"
    entry=$prefix/share/applications/vornel.desktop
    if ! desktop-file-validate "$entry"; then fail "desktop-file-validate rejects the entry"; fi
    # The entry starts the installed program and names the installed icon.
    grep -qx 'Exec=vornel' "$entry" || fail "Exec is not the installed program"
    grep -qx 'Icon=vornel' "$entry" || fail "Icon is not the installed icon's name"
    grep -qx 'Categories=Science;Electronics;Engineering;' "$entry" || fail "categories"
    grep -q '^Name=.' "$entry" || fail "no English name"
    grep -q '^Name\[ja\]=.' "$entry" || fail "no Japanese name"
    png=$(file -b "$prefix/share/icons/hicolor/48x48/apps/vornel.png")
    [[ $png == "PNG image data, 48 x 48,"* ]] || fail "48x48 icon is: $png"
    svg=$(file -b "$prefix/share/icons/hicolor/scalable/apps/vornel.svg")
    [[ $svg == "SVG Scalable Vector Graphics image"* ]] || fail "scalable icon is: $svg"
    ;;
  deb)
    (cd "$build" && cpack -G DEB -B "$scratch" >/dev/null)
    debs=("$scratch"/*.deb)
    [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: cpack made no single .deb" >&2; exit 1; }
    deb=${debs[0]}
    contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
    for file in "${files[@]}"; do
      grep -qx "./usr/$file" <<<"$contents" || fail "the package lacks /usr/$file"
    done
    [[ $(dpkg-deb -f "$deb" Package) == vornel ]] || fail "package name"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    # Names of the packages depended on, without versions.
    names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/ //g' | grep -v '^$')
    for needed in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-ipafont-gothic; do
      grep -qx "$needed" <<<"$names" || fail "Depends lacks $needed"
    done
    if grep -q -- '-dev$' <<<"$names"; then fail "Depends names a -dev package"; fi
    echo "size: $(stat -c %s "$deb") bytes"
    ;;
  *)
    echo "usage: $0 install|deb BUILD_DIR" >&2
    exit 2
    ;;
esac

((failures == 0))
