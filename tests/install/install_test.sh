#!/usr/bin/env bash
# Installs the build into a temporary prefix (layout) or builds the Debian package and unpacks it
# (deb), then checks each file the desktop and the screensaver hosts need, and runs the installed
# entry points far enough to show they reach the program in the right mode.
set -uo pipefail

what=$1 build=$2 validate=$3
source=$(cd "$(dirname "$0")/../.." && pwd)
# Everything goes under this folder; without it nothing may run, or paths would start at /.
work=$(mktemp -d "${TMPDIR:-/tmp}/glimtuck-install-XXXXXX") && [ -d "$work" ] ||
  { echo "cannot make a temporary folder" >&2; exit 1; }
trap 'rm -rf "$work"' EXIT
failures=0
checks=0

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

case $what in
  layout)
    prefix=$work/prefix
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
      { cat "$work/install.log"; exit 1; }
    check_layout "" "$prefix"
    check_runs "" "$prefix"
    ;;
  deb)
    cpack=$4 dpkgdeb=$5 lintian=$6
    (cd "$work" && "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out") \
      >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
    deb=$(ls "$work"/out/glimtuck_*.deb 2>/dev/null | head -n 1)
    check "a .deb was made" test -n "$deb"
    [ -n "$deb" ] || exit 1
    "$dpkgdeb" -x "$deb" "$work/root"
    check_layout "$work/root" /usr
    depends=$("$dpkgdeb" -f "$deb" Depends)
    check "depends on Qt Widgets" grep -q libqt6widgets6 <<<"$depends"
    check "depends on Qt's X11 platform plugin" grep -q qt6-qpa-plugins <<<"$depends"
    check "depends on the glyph font" grep -q fonts-dejavu-core <<<"$depends"
    check "lintian --pedantic finds nothing" lintian_clean "$deb"
    check "nothing outside /usr" test -z "$("$dpkgdeb" -c "$deb" | awk '{print $6}' | grep -v '^\./usr/\|^\./$')"
    ;;
  *)
    echo "usage: $0 layout|deb BUILD_DIR DESKTOP_FILE_VALIDATE [CPACK DPKG_DEB LINTIAN]" >&2
    exit 2
    ;;
esac

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
