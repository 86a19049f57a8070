#!/usr/bin/env bash
# The Windows release of the build under test made once more, later, from a copy of its sources
# as a clean clone has them, in a folder of another name, with another umask and another time
# zone: glimtuck.scr as it ships, the zip and the setup program the same byte for byte.
# Usage: Reproducible_test.sh SOURCE_DIR BUILD_DIR BUILD_TYPE
set -uo pipefail
. "$(dirname "$0")/common.sh"
source=$1
build=$2
buildType=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/glimtuck-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The files git knows of (or, outside git, all but the build folders).
tree=$work/another-name
mkdir -p "$tree"
if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$tree"
else
  (cd "$source" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$tree"
fi
if ! (cd "$tree" && umask 002 && export TZ=Pacific/Auckland &&
  cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE="$buildType" \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DGLIMTUCK_BUILD_TESTS=OFF &&
  cmake --build build-win -j 4 --target glimtuck_setup) >"$work/build.log" 2>&1; then
  tail -n 30 "$work/build.log"
  fail "the second build did not finish"
  exit 1
fi

for file in win32/dist/glimtuck.scr glimtuck-windows.zip glimtuck-setup.exe; do
  sha256sum "$build/$file" "$tree/build-win/$file"
  cmp -s "$build/$file" "$tree/build-win/$file" ||
    fail "$(basename "$file") differs between the two builds"
done

[ "$failures" -eq 0 ] && echo "Windows release reproducible: all passed"
exit $((failures > 0))
