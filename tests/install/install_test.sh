#!/usr/bin/env bash
# Installs the build into a temporary prefix and removes it again with the uninstall target
# (layout), or builds the Debian package twice from copies of the sources with dpkg-buildpackage
# (deb); then checks each file the desktop and the screensaver hosts need, runs the installed
# entry points far enough to show they reach the program in the right mode, and holds the
# package to lintian and to byte-for-byte reproducibility. Ends with 77 (skipped), saying why,
# where a tool it needs is missing.
set -uo pipefail

what=$1 build=$2 validate=$3
source=$(cd "$(dirname "$0")/../.." && pwd)
# Everything goes under this folder; without it nothing may run, or paths would start at /.
work=$(mktemp -d "${TMPDIR:-/tmp}/glimtuck-install-XXXXXX") && [ -d "$work" ] ||
  { echo "cannot make a temporary folder" >&2; exit 1; }
trap 'rm -rf "$work"' EXIT
failures=0
checks=0

skip() {
  echo "skipped: $*"
  exit 77
}
[ -x "$validate" ] || skip "desktop-file-validate is missing (desktop-file-utils)"

check() {  # description, command...
  local description=$1
  shift
  checks=$((checks + 1))
  if "$@"; then
    echo "ok: $description"
  else
    echo "FAILED: $description"
    failures=$((failures + 1))
  fi
}

value_of() {  # file key
  sed -n "s/^$2=//p" "$1" | head -n 1
}

valid_desktop_file() {
  local report
  report=$("$validate" "$1" 2>&1) || { echo "$report"; return 1; }
  # Hints are advice; errors and warnings are not accepted.
  if grep -qE 'error:|warning:' <<<"$report"; then echo "$report"; return 1; fi
}

link_to_program() {  # link program
  [ -L "$1" ] && [ "$(readlink -f "$1")" = "$(readlink -f "$2")" ]
}

# root: where the files are; prefix: the prefix they were installed for.
check_layout() {
  local root=$1 prefix=$2
  local bin=$root$prefix/bin/glimtuck
  local apps=$root$prefix/share/applications
  local hack=$prefix/libexec/xscreensaver/glimtuck
  check "program installed and executable" test -x "$bin"
  check "application icon, 32 x 32" \
    cmp -s "$root$prefix/share/icons/hicolor/32x32/apps/glimtuck.png" "$source/resources/glimtuck.png"
  check "scalable icon" grep -q '<svg' "$root$prefix/share/icons/hicolor/scalable/apps/glimtuck.svg"
  check "XScreenSaver's hack folder links to the program" \
    link_to_program "$root$hack" "$bin"
  check "xfce4-screensaver's saver folder links to the program" \
    link_to_program "$root$prefix/libexec/xfce4-screensaver/glimtuck" "$bin"
  check "xsecurelock module is executable" test -x "$root$prefix/libexec/xsecurelock/saver_glimtuck"
  check "xsecurelock module is valid shell" sh -n "$root$prefix/libexec/xsecurelock/saver_glimtuck"
  check "xsecurelock module runs the program with /s" \
    grep -qx "exec '$prefix/bin/glimtuck' /s" "$root$prefix/libexec/xsecurelock/saver_glimtuck"

  local menu=$apps/glimtuck.desktop saver=$apps/screensavers/glimtuck.desktop
  check "applications-menu entry is valid" valid_desktop_file "$menu"
  check "applications-menu entry opens the settings dialog" \
    test "$(value_of "$menu" Exec)" = "$prefix/bin/glimtuck"
  check "applications-menu entry has the icon" test "$(value_of "$menu" Icon)" = glimtuck
  check "screensaver entry is valid" valid_desktop_file "$saver"
  check "screensaver entry runs /s from the hack folder" \
    test "$(value_of "$saver" Exec)" = "$hack /s"
  check "screensaver entry's TryExec is the hack" test "$(value_of "$saver" TryExec)" = "$hack"
  check "screensaver entry is in the Screensaver category" \
    grep -qx 'Categories=Screensaver;' "$saver"

  local doc=$root$prefix/share/doc/glimtuck xml=$root$prefix/share/xscreensaver/config/glimtuck.xml
  check "copyright holds the MIT licence" \
    grep -q 'Permission is hereby granted, free of charge' "$doc/copyright"
  check "changelog names this version" \
    grep -q "^glimtuck ($(version_of "$root$prefix/bin/glimtuck"))" <(gzip -dc "$doc/changelog.gz")
  check "manual page in section 6" grep -q '^\.TH GLIMTUCK 6' <(gzip -dc "$root$prefix/share/man/man6/glimtuck.6.gz")
  check "XScreenSaver's settings name Glimtuck" grep -q '_label="Glimtuck"' "$xml"
  if command -v xmllint >/dev/null; then
    check "XScreenSaver's entry is well-formed XML" xmllint --noout "$xml"
  fi
}

version_of() {  # program: its --version, without the name
  "$1" --version | sed -n 's/^glimtuck //p'
}

# lintian as root adds a notice of its own; any other line is a finding.
lintian_clean() {
  local report
  report=$("$lintian" --pedantic "$1" 2>&1 | grep -vx 'running with root privileges is not recommended!')
  [ -z "$report" ] || { echo "$report"; return 1; }
}

# The installed entry points reach the program: preview ends at once with 0, and the
# xsecurelock module starts host mode, which refuses a Wayland token with status 1.
check_runs() {
  local root=$1 prefix=$2
  if [ -n "$root" ]; then return; fi
  check "the hack link runs the program (/p ends at once)" \
    env -u DISPLAY "$prefix/libexec/xscreensaver/glimtuck" /p
  local out status
  out=$(XSCREENSAVER_WINDOW=wayland-1 "$prefix/libexec/xsecurelock/saver_glimtuck" 2>&1)
  status=$?
  check "the xsecurelock module starts host mode (status 1 for a Wayland token)" test "$status" = 1
  check "... with one line naming XSCREENSAVER_WINDOW" \
    test "$(grep -c XSCREENSAVER_WINDOW <<<"$out")" = 1
}
# The files and symbolic links left under a folder.
left_under() {
  find "$1" \( -type f -o -type l \) -print
}

folders_under() {
  find "$1" -type d -print | sort
}

same_text() {  # expected actual
  [ "$1" = "$2" ] || { diff <(echo "$1") <(echo "$2"); return 1; }
}

# Installed-Size as dpkg-gencontrol counts it: every file and link in KiB rounded up, and one
# for each folder (the control folder is one more).
counted_size() {  # root
  find "$1" -printf '%y %s\n' |
    awk '$1 == "d" { n += 1; next } { n += int(($2 + 1023) / 1024) } END { print n }'
}

# The sources as a clean clone has them: the files git knows of (or, outside git, all but the
# build folders), copied into a new folder.
copy_sources() {  # destination, tar options...
  local to=$1
  shift
  mkdir -p "$to"
  if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
      tar --null -T - -cf -) | tar "$@" -xf - -C "$to"
  else
    (cd "$source" && tar --exclude='./build*' --exclude='./obj-*' -cf - .) | tar "$@" -xf - -C "$to"
  fi
}

# The hardening dpkg-buildflags asks for, as the linked program shows it.
hardened() {  # program
  readelf -h "$1" | grep -q 'Type: *DYN' || { echo "not position-independent"; return 1; }
  readelf -d "$1" | grep -q 'BIND_NOW' || { echo "relocations not bound at start"; return 1; }
  readelf -lW "$1" | grep -q GNU_RELRO || { echo "no read-only relocations"; return 1; }
  local symbols
  symbols=$(readelf --dyn-syms -W "$1")
  grep -q __stack_chk_fail <<<"$symbols" || { echo "no stack protector"; return 1; }
  grep -qE '__[a-z]+_chk@' <<<"$symbols" || { echo "no fortified calls"; return 1; }
}

# Every entry of the package dated no later than the changelog's last entry.
dated_by_changelog() {  # deb, epoch
  local latest
  latest=$(date -u -d "@$2" '+%Y-%m-%d %H:%M:%S')
  "$dpkgdeb" --fsys-tarfile "$1" | tar -tv --full-time --utc -f - |
    awk -v latest="$latest" '($4 " " $5) > latest { print; bad = 1 } END { exit bad }'
}

case $what in
  layout)
    prefix=$work/prefix
    # Folders there before the install: one with a file of its own, one empty.
    mkdir -p "$prefix/share/applications" "$prefix/libexec"
    echo "[Desktop Entry]" >"$prefix/share/applications/other.desktop"
    folders_before=$(folders_under "$prefix")
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
      { cat "$work/install.log"; exit 1; }
    check_layout "" "$prefix"
    check_runs "" "$prefix"
    # Installing again over the first install: its folders are still the install's own.
    cmake --install "$build" --prefix "$prefix" >>"$work/install.log" 2>&1 ||
      { cat "$work/install.log"; exit 1; }
    cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
      { cat "$work/uninstall.log"; exit 1; }
    check "the uninstall target leaves no file or link of its own under the prefix" \
      test "$(left_under "$prefix")" = "$prefix/share/applications/other.desktop"
    check "... the file that was there stays as it was" \
      grep -qx '\[Desktop Entry\]' "$prefix/share/applications/other.desktop"
    check "... every folder the install made is gone and every other stays" \
      same_text "$folders_before" "$(folders_under "$prefix")"

    # With DESTDIR, the install and the uninstall both stay under it.
    stage=$work/stage
    mkdir -p "$stage"
    DESTDIR=$stage cmake --install "$build" --prefix /opt/glimtuck >"$work/install.log" 2>&1 ||
      { cat "$work/install.log"; exit 1; }
    check "DESTDIR: the program is under it" test -x "$stage/opt/glimtuck/bin/glimtuck"
    DESTDIR=$stage cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
      { cat "$work/uninstall.log"; exit 1; }
    check "DESTDIR: the uninstall target leaves nothing under it" \
      test -z "$(find "$stage" -mindepth 1 -print)"
    ;;
  deb)
    dpkgbuildpackage=$4 lintian=$5
    [ -x "$dpkgbuildpackage" ] || skip "dpkg-buildpackage is missing (dpkg-dev)"
    [ -x "$lintian" ] || skip "lintian is missing"
    dpkgdeb=$(command -v dpkg-deb)
    unmet=$(cd "$source" && dpkg-checkbuilddeps -P nocheck 2>&1) ||
      skip "the package's build dependencies are not all installed (scripts/deps): $unmet"
    # Two builds at once, in folders of different names, the second with its files dated now
    # and another umask; nocheck, as scripts/test runs the package's tests already.
    jobs=$(( $(nproc) / 2 > 1 ? $(nproc) / 2 : 1 ))
    copy_sources "$work/one/glimtuck"
    copy_sources "$work/two/another-name" -m
    build_package() {  # tree, umask
      (cd "$1" && umask "$2" &&
        DEB_BUILD_OPTIONS="nocheck parallel=$jobs" "$dpkgbuildpackage" -us -uc -b >../build.log 2>&1)
    }
    build_package "$work/one/glimtuck" 022 &
    first=$!
    build_package "$work/two/another-name" 002 &
    second=$!
    built=0
    for pid in "$first" "$second"; do
      wait "$pid" || built=1
    done
    for run in one two; do
      [ "$built" = 0 ] || tail -n 40 "$work/$run/build.log"
    done
    check "dpkg-buildpackage -us -uc -b builds the package twice" test "$built" = 0
    deb=$(ls "$work"/one/glimtuck_*_*.deb 2>/dev/null | head -n 1)
    changes=$(ls "$work"/one/glimtuck_*_*.changes 2>/dev/null | head -n 1)
    dbgsym=$(ls "$work"/one/glimtuck-dbgsym_*_*.deb 2>/dev/null | head -n 1)
    check "a .deb, its -dbgsym and a .changes were made" \
      test -n "$deb" -a -n "$dbgsym" -a -n "$changes"
    [ -n "$deb" ] && [ -n "$dbgsym" ] && [ -n "$changes" ] || exit 1
    (cd "$work" && sha256sum one/*.deb two/*.deb)
    for package in "$deb" "$dbgsym"; do
      check "$(basename "$package") is the same byte for byte from both builds" \
        cmp "$package" "$work/two/$(basename "$package")"
    done
    epoch=$(cd "$source" && dpkg-parsechangelog -STimestamp)
    check "every entry dated no later than the changelog (SOURCE_DATE_EPOCH)" \
      dated_by_changelog "$deb" "$epoch"

    "$dpkgdeb" -x "$deb" "$work/root"
    check_layout "$work/root" /usr
    check "the changelog is debian/changelog" \
      cmp -s <(gzip -dc "$work/root/usr/share/doc/glimtuck/changelog.gz") "$source/debian/changelog"
    check "the copyright is debian/copyright" \
      cmp -s "$work/root/usr/share/doc/glimtuck/copyright" "$source/debian/copyright"
    check "built with the distribution's hardening" hardened "$work/root/usr/bin/glimtuck"
    size=$("$dpkgdeb" -f "$deb" Installed-Size)
    counted=$(counted_size "$work/root")
    check "Installed-Size $size KiB is what the files take ($counted KiB and the control folder)" \
      test "$size" -ge "$counted" -a "$size" -le $((counted + 2))
    depends=$("$dpkgdeb" -f "$deb" Depends)
    check "depends on Qt Widgets" grep -q libqt6widgets6 <<<"$depends"
    check "depends on Qt's X11 platform plugin" grep -q qt6-qpa-plugins <<<"$depends"
    check "depends on the glyph font" grep -q fonts-dejavu-core <<<"$depends"
    check "suggests XScreenSaver" grep -q xscreensaver <<<"$("$dpkgdeb" -f "$deb" Suggests)"
    check "lintian --pedantic finds nothing in the .deb" lintian_clean "$deb"
    check "lintian --pedantic finds nothing in the .changes and its packages" \
      lintian_clean "$changes"
    check "nothing outside /usr" test -z "$("$dpkgdeb" -c "$deb" | awk '{print $6}' | grep -v '^\./usr/\|^\./$')"
    ;;
  *)
    echo "usage: $0 layout|deb BUILD_DIR DESKTOP_FILE_VALIDATE [DPKG_BUILDPACKAGE LINTIAN]" >&2
    exit 2
    ;;
esac

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
