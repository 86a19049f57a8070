#!/usr/bin/env bash
# bench/targets over a table of lines as the measurers print them: each target line marked by
# its figure, every other line as it was.
set -uo pipefail
targets="$(dirname "$0")/targets"
failures=0
while IFS='|' read -r expected line; do
  got=$(printf '%s\n' "$line" | "$targets")
  if [ "$got" != "$expected$line" ]; then
    echo "FAILED: '$line' gave '$got'"
    failures=$((failures + 1))
  fi
done <<'TABLE'
TARGET MET    |defaults: X server path / Qt path         0.42 (target <= 0.5)
TARGET MET    |defaults: Wayland / X11 peak RSS, program       1.00 (target <= 1)
TARGET MISSED |200 / 100 glyphs on the X server path     2.30 (target <= 2.1)
TARGET MET    |maximum: ticks/s / empty timer            0.96 (target >= 0.95)
TARGET MISSED |maximum: ticks/s / empty timer            0.80 (target >= 0.95)
TARGET MISSED |max settings, medians: saver 900.0 ticks/s, empty 1 ms timer 990.0 ticks/s: 90.9 % (target >= 95 %)
TARGET MET    |max settings, medians: saver 990.0 ticks/s, empty 1 ms timer 995.0 ticks/s: 99.5 % (target >= 95 %)
TARGET MISSED |defaults: Wayland / X11 CPU (program + server)   nan (target <= 1)
|run (10 s, medians of 3)             ticks/s  program s
|defaults: Wayland / X11 CPU (program + server)   0.91
TABLE
[ "$failures" -eq 0 ] && echo "every line marked as expected"
