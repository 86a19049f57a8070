#!/usr/bin/env bash
# glimtuck-setup.exe under Wine, silent: an install puts the zip's glimtuck.scr into the system
# folder and both licences beside the uninstaller, registers the uninstaller, and makes Glimtuck
# the current screensaver; the uninstall removes them, leaves the user's own settings, and gives
# the earlier screensaver back only while the value still names Glimtuck.
# Usage: Setup_test.sh SETUP_EXE ZIP
set -uo pipefail
. "$(dirname "$0")/common.sh"
setup=$1
zip=$2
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
saver() { value "$desktop" SCRNSAVE.EXE; }
set_saver() {
  if [ -z "$1" ]; then
    wine reg delete "$desktop" /v SCRNSAVE.EXE /f >/dev/null 2>&1
  else
    wine reg add "$desktop" /v SCRNSAVE.EXE /d "$1" /f >/dev/null
  fi
}
install() {  # options...
  wine "$setup" /S "$@" || fail "the silent install $* ended with an error"
}
# The uninstaller copies itself aside and returns at once; it is done when its entry, the last
# thing it removes, is gone.
uninstall() {
  wine 'C:\Program Files\Glimtuck\uninstall.exe' /S
  for _ in $(seq 150); do
    wine reg query "$uninstallKey" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  fail "the uninstaller did not finish"
}

# One Wine server for the whole test: with a server that ended and started again between two
# programs, a value just written now and then read back empty.
wineserver -p

mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
# Two other savers the user may have chosen.
other='C:\windows\system32\other.scr' third='C:\windows\system32\third.scr'
cp "$work/zip/glimtuck.scr" "$system/other.scr"
cp "$work/zip/glimtuck.scr" "$system/third.scr"

# --- What is installed, and all of it removed ---------------------------------------------
wine reg add 'HKCU\Software\Glimtuck\Settings' /v JumpSpeed /d 7 /f >/dev/null
set_saver "$other"
install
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
# The installed program is the real one: preview ends at once with status 0.
wine 'C:\windows\system32\glimtuck.scr' /p 1234 || fail "the installed program did not run"
uninstall
[ -e "$scr" ] && fail "glimtuck.scr is still there"
[ -e "$home" ] && fail "the uninstaller's folder is still there: $(ls "$home")"
wine reg query "$uninstallKey" >/dev/null 2>&1 && fail "the uninstall entry is still there"
[ "$(saver)" = "$other" ] || fail "the earlier screensaver is not back: $(saver)"
[ "$(value 'HKCU\Software\Glimtuck\Settings' JumpSpeed)" = 7 ] ||
  fail "the user's settings were removed"
wine reg delete 'HKCU\Software\Glimtuck' /f >/dev/null 2>&1

# --- The screensaver value through install and uninstall -----------------------------------
# before | install options | what happens in between | after the install | after the uninstall
# ("-" for no value)
while IFS='|' read -r before options between installed after; do
  read -r before options between installed after <<<"$before $options $between $installed $after"
  case=$(printf '%s, %s, %s' "$before" "$options" "$between")
  for v in before installed after; do
    case ${!v} in
      -) printf -v "$v" '' ;;
      glimtuck) printf -v "$v" '%s' 'C:\windows\system32\glimtuck.scr' ;;
      other) printf -v "$v" '%s' "$other" ;;
      third) printf -v "$v" '%s' "$third" ;;
    esac
  done
  [ "$options" = - ] && options=
  set_saver "$before"
  # shellcheck disable=SC2086  # no options or one
  install $options
  [ "$(saver)" = "$installed" ] || fail "$case: after the install the value is \"$(saver)\""
  case $between in
    third) set_saver "$third" ;;  # the user chose another saver
    reinstall) install ;;
    uppercase) set_saver 'C:\WINDOWS\SYSTEM32\GLIMTUCK.SCR' ;;
    other-removed) mv "$system/other.scr" "$work/other.scr" ;;
  esac
  uninstall
  [ "$(saver)" = "$after" ] || fail "$case: after the uninstall the value is \"$(saver)\""
  [ -e "$work/other.scr" ] && mv "$work/other.scr" "$system/other.scr"
done <<'EOF'
other | - | - | glimtuck | other
- | - | - | glimtuck | -
other | - | third | glimtuck | third
- | - | third | glimtuck | third
other | - | reinstall | glimtuck | other
other | - | uppercase | glimtuck | other
other | - | other-removed | glimtuck | -
other | /current=0 | - | other | other
- | /current=0 | - | - | -
EOF
set_saver ''

[ "$failures" -eq 0 ] && echo "setup: all passed"
exit $((failures > 0))
