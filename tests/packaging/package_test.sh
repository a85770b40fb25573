#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what the build folder installs and packages.
#   package_test.sh install BUILD_DIR  - `cmake --install` into a scratch prefix:
#                                        the XDG files, icons and man pages are in
#                                        place; the desktop entry, the AppStream
#                                        metadata and the man pages pass their
#                                        validators; the PNG icons match the SVG
#   package_test.sh deb BUILD_DIR [lint]
#                                      - `cpack -G DEB`: the package's files, its
#                                        control fields, copyright and changelog,
#                                        stripped and hardened programs that run;
#                                        with `lint` (a VORNEL_DEBIAN_PACKAGE
#                                        build), lintian finds no error and no
#                                        warning
set -euo pipefail

mode=$1
build=$(cd "$2" && pwd)
lint=${3:-}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vornel-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The files every install of the program holds, relative to the prefix;
# vornel-ladder's plot module sits in the private library folder of the
# compiler's architecture.
multiarch=$(gcc -print-multiarch 2>/dev/null || true)
icon_sizes=(16 32 48 64 128 256)
files=(
  bin/vornel
  bin/vornel-ladder
  "lib/${multiarch:+$multiarch/}vornel/vornel-ladder-plot.so"
  share/applications/vornel.desktop
  share/metainfo/org.vornel.vornel.metainfo.xml
  share/icons/hicolor/scalable/apps/vornel.svg
  share/man/man1/vornel.1.gz
  share/man/ja/man1/vornel.1.gz
  share/doc/vornel/copyright
  share/doc/vornel/changelog.Debian.gz
  share/lintian/overrides/vornel
)
for size in "${icon_sizes[@]}"; do
  files+=("share/icons/hicolor/${size}x${size}/apps/vornel.png")
done
# The response window's module, loaded on demand from beside the program.
module=lib/$(gcc -print-multiarch)/vornel/vornel-response.so
files+=("$module")
# Made from the built program's --help whenever help2man is there, as the
# tests' machines have it.
if command -v help2man >/dev/null; then
  files+=(share/man/man1/vornel-ladder.1.gz)
fi

# Renders a man page as `man` shows it on an 80-column terminal, in `locale`;
# fails on any warning from man or groff.
check_man_page() {
  local page=$1 locale=$2 out
  out=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$scratch/page.txt") ||
    fail "man cannot render $page"
  [[ -z $out ]] && return
  fail "man warns on $page:"
  echo "$out" >&2
}

# The first locale of the arguments that the system has, for a man page in
# that language; C.UTF-8 otherwise.
some_locale() {
  local name
  for name in "$@"; do
    if locale -a 2>/dev/null | grep -qix "${name//-/}"; then
      echo "$name"
      return
    fi
  done
  echo C.UTF-8
}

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
    grep -qx 'TryExec=vornel' "$entry" || fail "TryExec is not the installed program"
    grep -qx 'StartupNotify=true' "$entry" || fail "no startup notification"
    grep -qx 'Icon=vornel' "$entry" || fail "Icon is not the installed icon's name"
    grep -qx 'Categories=Science;Electronics;Engineering;' "$entry" || fail "categories"
    grep -q '^Name=.' "$entry" || fail "no English name"
    grep -q '^Name\[ja\]=.' "$entry" || fail "no Japanese name"

    metainfo=$prefix/share/metainfo/org.vornel.vornel.metainfo.xml
    if ! appstreamcli validate --strict --no-net "$metainfo"; then
      fail "appstreamcli rejects the metadata"
    fi
    # Software centres show the component through its desktop entry.
    grep -q '<launchable type="desktop-id">vornel.desktop</launchable>' "$metainfo" ||
      fail "the metadata does not launch vornel.desktop"
    for tag in '<summary xml:lang="ja">' '<p xml:lang="ja">' \
      '<project_license>GPL-3.0-or-later</project_license>' '<content_rating type="oars-1.1"'; do
      grep -qF "$tag" "$metainfo" || fail "the metadata lacks $tag"
    done

    for size in "${icon_sizes[@]}"; do
      png=$(file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/vornel.png")
      [[ $png == "PNG image data, $size x $size,"* ]] || fail "${size}x${size} icon is: $png"
    done
    svg=$(file -b "$prefix/share/icons/hicolor/scalable/apps/vornel.svg")
    [[ $svg == "SVG Scalable Vector Graphics image"* ]] || fail "scalable icon is: $svg"
    # The committed PNGs are what render-icons.sh makes from the SVG now.
    if command -v rsvg-convert >/dev/null; then
      "$source_dir/packaging/render-icons.sh" "$scratch/icons"
      for size in "${icon_sizes[@]}"; do
        name=icons/vornel-$size.png
        [[ $size == 48 ]] && name=vornel.png
        cmp -s "$scratch/icons/$name" "$prefix/share/icons/hicolor/${size}x${size}/apps/vornel.png" ||
          fail "the ${size}x${size} icon is not the SVG's rendering: run packaging/render-icons.sh"
      done
    else
      echo "rsvg-convert is missing (Debian package librsvg2-bin): the icons' source is not checked"
    fi

    for page in vornel.1 vornel-ladder.1; do
      [[ -f $prefix/share/man/man1/$page.gz ]] && check_man_page "$prefix/share/man/man1/$page.gz" C.UTF-8
    done
    check_man_page "$prefix/share/man/ja/man1/vornel.1.gz" "$(some_locale ja_JP.UTF-8)"
    grep -q 'ベッセル' "$scratch/page.txt" || fail "the Japanese man page does not read as Japanese"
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
    version=$(dpkg-deb -f "$deb" Version)

    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    # Names of the packages depended on, without versions.
    names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/ //g' | grep -v '^$')
    # libqt6gui6 holds the X11 and offscreen platform plugins; the face is
    # read at run time; QCustomPlot and Qt Svg draw vornel-ladder's plots.
    for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libqcustomplot2.1-qt6 \
      fonts-ipafont-gothic; do
      grep -qx "$needed" <<<"$names" || fail "Depends lacks $needed"
    done
    if grep -qx 'qt6-qpa-plugins' <<<"$names"; then fail "Depends names qt6-qpa-plugins"; fi
    if grep -q -- '-dev$' <<<"$names"; then fail "Depends names a -dev package"; fi

    # The description: a summary, then paragraphs of lines that fit 80 columns.
    description=$(dpkg-deb -f "$deb" Description)
    if awk 'NR > 1 && length($0) > 80 { bad = 1 } END { exit !bad }' <<<"$description"; then
      fail "a description line is longer than 80 columns"
    fi
    grep -qx ' \.' <<<"$description" || fail "the description has a single paragraph"

    dpkg-deb -x "$deb" "$scratch/root"
    root=$scratch/root
    head -n 1 "$root/usr/share/doc/vornel/copyright" |
      grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
      fail "copyright is not machine-readable (DEP-5)"
    grep -qx 'License: GPL-3+' "$root/usr/share/doc/vornel/copyright" || fail "copyright names no GPL-3+"
    changelog_version=$(zcat "$root/usr/share/doc/vornel/changelog.Debian.gz" | head -n 1 |
      sed -n 's/^vornel (\([^)]*\)).*/\1/p')
    [[ $changelog_version == "$version" ]] ||
      fail "the changelog's newest entry is '$changelog_version', the package '$version'"
    grep -qF "<release version=\"${version%-*}\"" "$root/usr/share/metainfo/org.vornel.vornel.metainfo.xml" ||
      fail "the metadata has no release ${version%-*}"

    # The window never loads the plotting library at start: only the module does.
    if readelf -dW "$root/usr/bin/vornel" | grep -qi 'NEEDED.*qcustomplot'; then
      fail "vornel itself needs QCustomPlot"
    fi
    readelf -dW "$root/usr/$module" | grep -qi 'NEEDED.*qcustomplot' ||
      fail "the response module does not need QCustomPlot"

    # Stripped like dh_strip does, and hardened as dpkg-buildflags asks.
    for program in bin/vornel bin/vornel-ladder "$module"; do
      binary=$root/usr/$program
      sections=$(readelf -SW "$binary")
      for section in .comment .symtab .debug_info; do
        if grep -qF " $section " <<<"$sections"; then fail "$program keeps its $section section"; fi
      done
      if [[ $lint == lint ]]; then
        readelf -dW "$binary" | grep -q 'FLAGS.*BIND_NOW' || fail "$program is not linked with -z now"
        readelf -lW "$binary" | grep -q 'GNU_RELRO' || fail "$program has no read-only relocations"
        symbols=$(readelf --dyn-syms -W "$binary")
        grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
        # The module happens to call no function that fortifying replaces.
        if [[ $program == bin/* ]] && ! grep -q '__[a-z_]*_chk@' <<<"$symbols"; then
          fail "$program calls no fortified function"
        fi
      fi
    done

    # The packaged programs run: versions, and one line with no display.
    [[ $("$root/usr/bin/vornel-ladder" --version) == "vornel-ladder ${version%-*}" ]] ||
      fail "vornel-ladder --version"
    [[ $("$root/usr/bin/vornel" --version) == "vornel ${version%-*}" ]] || fail "vornel --version"
    status=0
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
      "$root/usr/bin/vornel" 2>&1 >/dev/null) || status=$?
    [[ $status == 1 && $err == "vornel: cannot open the display (DISPLAY is not set)" ]] ||
      fail "vornel without a display: status $status, '$err'"

    if [[ $lint == lint ]]; then
      # Every tag lintian knows, pedantic ones too, overridden ones shown with
      # their reasons; an error or a warning fails. (--fail-on would also
      # count the overridden ones.)
      lintian_status=0
      lintian -EvIL +pedantic --show-overrides "$deb" >"$scratch/lintian" 2>&1 || lintian_status=$?
      grep -v '^running with root privileges' "$scratch/lintian" || true
      ((lintian_status == 0)) || fail "lintian failed (status $lintian_status)"
      if grep -q '^[EW]: ' "$scratch/lintian"; then fail "lintian lists errors or warnings"; fi
    fi
    echo "size: $(stat -c %s "$deb") bytes"
    ;;
  *)
    echo "usage: $0 install|deb BUILD_DIR [lint]" >&2
    exit 2
    ;;
esac

((failures == 0))
