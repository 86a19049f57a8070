#!/usr/bin/env bash
# glimtuck-setup.exe under Wine as a user meets it, driven with keys through the X server
# (xprobe): welcome, the licence (Glimtuck's own, read back from the page), the components with
# "Make Glimtuck the current screensaver" unticked, progress, finish; then the program is
# installed and the current screensaver is still the user's. The licence page's picture is kept
# in ARTIFACT_DIR.
# Usage: SetupPages_test.sh SETUP_EXE XPROBE WINDOW_PROBE_EXE LICENSE VERSION ARTIFACT_DIR
set -uo pipefail
. "$(dirname "$0")/common.sh"
setup=$1
xprobe=$2
windowProbe=$3
licence=$4
version=$5
artifacts=$6
work=$(mktemp -d "${TMPDIR:-/tmp}/glimtuck-setup-pages.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"
caption="Glimtuck screensaver $version Setup"
desktop='HKCU\Control Panel\Desktop'
uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glimtuck'
saver() {
  wine reg query "$desktop" /v SCRNSAVE.EXE 2>/dev/null | tr -d '\r' |
    awk '$1 == "SCRNSAVE.EXE" { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
# Waits until the setup window shows a control with that text.
page() { wine "$windowProbe" wait "$caption" "$1" || fail "no page with \"$1\""; }
# Waits until a picture of the window is one it has shown before, and keeps it: the page is
# drawn, and what may still change on it takes turns (a caret's blink), while a shot under load
# can take longer than a turn.
shot() {
  local i earlier
  for i in $(seq 20); do
    "$xprobe" shot "$work/shot.$i.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || return 1
    for earlier in "$work"/shot.*.png; do
      [ "$earlier" != "$work/shot.$i.png" ] && cmp -s "$work/shot.$i.png" "$earlier" || continue
      cp "$earlier" "$1"
      return 0
    done
  done
  return 1
}

wine reg add "$desktop" /v SCRNSAVE.EXE /d 'C:\other.scr' /f >/dev/null
wine "$setup" &
pid=$!
page "Welcome to Glimtuck Setup"
# NSIS puts a page's own caption, " ", after the title on most pages.
window=$("$xprobe" find "^$caption *\$") || fail "no setup window on the X server"
eval "$("$xprobe" geometry "$window")"  # X Y WIDTH HEIGHT
# Keys go to the window under the pointer.
"$xprobe" move $((X + WIDTH / 2)) $((Y + HEIGHT / 2))

"$xprobe" key Return
page "I &Agree"
wine "$windowProbe" text "$caption" RichEdit20W >"$work/shown-licence.txt" ||
  fail "no licence text on the page"
cmp -s "$work/shown-licence.txt" "$licence" ||
  fail "the licence page shows: $(head -n 3 "$work/shown-licence.txt")"
shot "$artifacts/windows-setup-licence.png" || fail "no steady picture of the licence page"

"$xprobe" key Return
page "Select components to install:"
# Down to the option, Space unticks it, Enter installs.
"$xprobe" key Down key space key Return
page "Completing Glimtuck Setup"
"$xprobe" key Return
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  fail "Finish did not end the setup program"
  kill "$pid"
fi
wait "$pid" || fail "the setup program ended with an error"

[ -f "$(wine winepath -u 'C:\windows\system32\glimtuck.scr' 2>/dev/null | tr -d '\r')" ] ||
  fail "glimtuck.scr was not installed"
[ "$(saver)" = 'C:\other.scr' ] || fail "the unticked option changed the screensaver to $(saver)"

# Removed again; done when its entry is gone.
wine 'C:\Program Files\Glimtuck\uninstall.exe' /S
for _ in $(seq 150); do
  wine reg query "$uninstallKey" >/dev/null 2>&1 || break
  sleep 0.2
done
wine reg delete "$desktop" /v SCRNSAVE.EXE /f >/dev/null 2>&1

[ "$failures" -eq 0 ] && echo "setup pages: all passed"
exit $((failures > 0))
