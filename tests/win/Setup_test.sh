#!/usr/bin/env bash
# glimtuck-setup.exe under Wine, silent: an install puts the zip's glimtuck.scr into the system
# folder and both licences beside the uninstaller, registers the uninstaller, and makes Glimtuck
# the current screensaver, switched on, telling every window (heard by SettingChangeProbe); the
# uninstall, run as the read-me says, is done when it returns: it removes them, leaves the
# user's own settings, and gives the earlier screensaver and its switch back only while the
# value still names Glimtuck.
# Usage: Setup_test.sh SETUP_EXE ZIP SETTING_CHANGE_PROBE_EXE
set -uo pipefail
. "$(dirname "$0")/common.sh"
setup=$1
zip=$2
settingProbe=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/glimtuck-setup.XXXXXX")
trap 'rm -rf "$work"' EXIT
uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glimtuck'
desktop='HKCU\Control Panel\Desktop'
unix() { wine winepath -u "$1" 2>/dev/null | tr -d '\r'; }
system=$(unix 'C:\windows\system32')
home=$(unix 'C:\Program Files\Glimtuck')
scr="$system/glimtuck.scr"
value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v k="$2" '$1 == k { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
kept='HKCU\Software\Glimtuck'
saver() { value "$desktop" SCRNSAVE.EXE; }
active() { value "$desktop" ScreenSaveActive; }
set_value() {  # name, text ("" for none)
  if [ -z "$2" ]; then
    wine reg delete "$desktop" /v "$1" /f >/dev/null 2>&1
  else
    wine reg add "$desktop" /v "$1" /d "$2" /f >/dev/null
  fi
}
set_saver() { set_value SCRNSAVE.EXE "$1"; }
setupPath=$(wine winepath -w "$setup" 2>/dev/null | tr -d '\r')
# Every window hears of the switch (SPI_SETSCREENSAVEACTIVE, 17) when the install sets it.
install() {  # options...
  local heard
  heard=$(wine "$settingProbe" "\"$setupPath\" /S $*" | tr -d '\r')
  grep -qx 'exit 0' <<<"$heard" || fail "the silent install $* ended with an error: $heard"
  told=$(grep -cx 'setting 17' <<<"$heard")
}

mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
# The read-me's silent uninstall as a script: the indented lines below its heading.
tr -d '\r' <"$work/zip/README.txt" |
  awk '/^Silent uninstall/ { on = 1; next }
       on && /^  / { print substr($0, 3) "\r" }
       on && /^$/ { exit }' >"$work/uninstall.cmd"
grep -q '_?=' "$work/uninstall.cmd" ||
  fail "the read-me's uninstall does not wait: $(cat "$work/uninstall.cmd")"
uninstallScript=$(wine winepath -w "$work/uninstall.cmd" 2>/dev/null | tr -d '\r')
uninstall() { wine cmd /c "$uninstallScript" >/dev/null || fail "the read-me's uninstall failed"; }

# One Wine server for the whole test: with a server that ended and started again between two
# programs, a value just written now and then read back empty.
wineserver -p

# Two other savers the user may have chosen.
other='C:\windows\system32\other.scr' third='C:\windows\system32\third.scr'
cp "$work/zip/glimtuck.scr" "$system/other.scr"
cp "$work/zip/glimtuck.scr" "$system/third.scr"

# --- What is installed, and all of it removed ---------------------------------------------
wine reg add 'HKCU\Software\Glimtuck\Settings' /v JumpSpeed /d 7 /f >/dev/null
set_saver "$other"
set_value ScreenSaveActive 0
install
[ "$told" -eq 1 ] || fail "the install told the windows of the switch $told times, not once"
for file in glimtuck.scr:"$scr" LICENSE.txt:"$home/LICENSE.txt" \
  DejaVuFonts-LICENSE.txt:"$home/DejaVuFonts-LICENSE.txt"; do
  cmp -s "$work/zip/${file%%:*}" "${file#*:}" || fail "${file#*:} is not the zip's ${file%%:*}"
done
[ -f "$home/uninstall.exe" ] || fail "no uninstaller in $home"
[ "$(value "$uninstallKey" DisplayName)" = "Glimtuck screensaver" ] ||
  fail "no uninstall entry: $(wine reg query "$uninstallKey" 2>&1)"
[ "$(value "$uninstallKey" Publisher)" = Vantorrel ] || fail "publisher missing"
[ "$(value "$uninstallKey" URLInfoAbout)" = https://www.vantorrel.org/glimtuck ] ||
  fail "URLInfoAbout is $(value "$uninstallKey" URLInfoAbout)"
[ "$(value "$uninstallKey" QuietUninstallString)" = \
  '"C:\Program Files\Glimtuck\uninstall.exe" /S' ] ||
  fail "quiet uninstall is $(value "$uninstallKey" QuietUninstallString)"
[ "$(value "$uninstallKey" NoModify)" = 0x1 ] || fail "NoModify missing"
# In KB: at least the program, less than twice the files.
size=$(($(value "$uninstallKey" EstimatedSize)))
files=$(du -ck "$scr" "$home"/*.txt | tail -n 1 | cut -f1)
{ [ "$size" -ge $(($(stat -c %s "$scr") / 1024)) ] && [ "$size" -lt $((2 * files)) ]; } ||
  fail "EstimatedSize is $size KB for $files KB of files"
[ "$(saver)" = 'C:\windows\system32\glimtuck.scr' ] || fail "not the current screensaver: $(saver)"
[ "$(active)" = 1 ] || fail "the screensaver is not switched on: \"$(active)\""
# The earlier one is the user's, kept in the user's hive.
[ "$(value "$kept" PreviousScreensaver)" = "$other" ] ||
  fail "the earlier screensaver is not kept in $kept: $(wine reg query "$kept" 2>&1)"
[ -z "$(value "$uninstallKey" PreviousScreensaver)" ] || fail "the earlier screensaver is in HKLM"
# The installed program is the real one: preview ends at once with status 0.
wine 'C:\windows\system32\glimtuck.scr' /p 1234 || fail "the installed program did not run"
uninstall
# Done when it returned.
[ -e "$scr" ] && fail "glimtuck.scr is still there"
[ -e "$home" ] && fail "the uninstaller's folder is still there: $(ls "$home")"
wine reg query "$uninstallKey" >/dev/null 2>&1 && fail "the uninstall entry is still there"
[ "$(saver)" = "$other" ] || fail "the earlier screensaver is not back: $(saver)"
[ "$(active)" = 0 ] || fail "the earlier switch is not back: \"$(active)\""
[ -z "$(value "$kept" PreviousScreensaver)" ] || fail "the kept screensaver stays in $kept"
[ "$(value 'HKCU\Software\Glimtuck\Settings' JumpSpeed)" = 7 ] ||
  fail "the user's settings were removed"
wine reg delete 'HKCU\Software\Glimtuck' /f >/dev/null 2>&1

# --- The screensaver value and its switch through install and uninstall ------------------------
# before | install options | what happens in between | after the install | after the uninstall,
# each the value, then its switch (ScreenSaveActive); "-" for none
while IFS='|' read -r before options between installed after; do
  read -r before wasOn options between installed isOn after endsOn \
    <<<"$before $options $between $installed $after"
  case=$(printf '%s %s, %s, %s' "$before" "$wasOn" "$options" "$between")
  for v in before installed after wasOn isOn endsOn; do
    case ${!v} in
      -) printf -v "$v" '' ;;
      glimtuck) printf -v "$v" '%s' 'C:\windows\system32\glimtuck.scr' ;;
      other) printf -v "$v" '%s' "$other" ;;
      third) printf -v "$v" '%s' "$third" ;;
    esac
  done
  [ "$options" = - ] && options=
  set_saver "$before"
  set_value ScreenSaveActive "$wasOn"
  # shellcheck disable=SC2086  # no options or one
  install $options
  [ "$(saver)" = "$installed" ] || fail "$case: after the install the value is \"$(saver)\""
  [ "$(active)" = "$isOn" ] || fail "$case: after the install the switch is \"$(active)\""
  case $between in
    third) set_saver "$third" ;;  # the user chose another saver
    reinstall) install ;;
    uppercase) set_saver 'C:\WINDOWS\SYSTEM32\GLIMTUCK.SCR' ;;
    other-removed) mv "$system/other.scr" "$work/other.scr" ;;
  esac
  uninstall
  [ "$(saver)" = "$after" ] || fail "$case: after the uninstall the value is \"$(saver)\""
  [ "$(active)" = "$endsOn" ] || fail "$case: after the uninstall the switch is \"$(active)\""
  [ -e "$work/other.scr" ] && mv "$work/other.scr" "$system/other.scr"
done <<'EOF'
other 0 | - | - | glimtuck 1 | other 0
other 1 | - | - | glimtuck 1 | other 1
- - | - | - | glimtuck 1 | - -
- 0 | - | - | glimtuck 1 | - 0
other 0 | - | third | glimtuck 1 | third 1
- 0 | - | third | glimtuck 1 | third 1
other 0 | - | reinstall | glimtuck 1 | other 0
other 0 | - | uppercase | glimtuck 1 | other 0
other 0 | - | other-removed | glimtuck 1 | - 0
other 0 | /current=0 | - | other 0 | other 0
- - | /current=0 | - | - - | - -
EOF
set_saver ''
set_value ScreenSaveActive ''

[ "$failures" -eq 0 ] && echo "setup: all passed"
exit $((failures > 0))
