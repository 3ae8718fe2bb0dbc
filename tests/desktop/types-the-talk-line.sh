#!/usr/bin/env bash
# types-the-talk-line.sh PACKITUP PNG_INK ASSETS OUTDIR: screenshots the talk screen early in her
# first line and again once it is typed out, in a 540 x 960 window under Xvfb, and checks that the
# line's rectangle holds some dark text early and clearly more later. Exits 77 without Xvfb.
set -uo pipefail
packitup=$1 ink=$2 assets=$3 outdir=$4

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: no screen to draw on"; exit 77; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$outdir"
# The talk label spans reference x 80..1000, y 100..460 from the bottom of 1080 x 1920; at half
# scale that is x 40..500 and, from the top of the 960-pixel window, y 730..910.
region="40 730 460 180"

shoot() {  # shoot NAME FRAMES: the talk screen FRAMES frames after it appears
  local script="$outdir/$1.replay" png="$outdir/$1.png"
  printf 'waitfor screen TalkUI(Clone)\nwait %s\n' "$2" >"$script"
  rm -f "$png"
  "$(dirname "$0")/../../scripts/in-a-window" "$packitup" --assets "$assets" --seed 1 --replay "$script" --screenshot "$png"
  local status=$?
  [ "$status" -eq 0 ] || { echo "packitup exited $status on $1" >&2; return 1; }
  "$ink" "$png" $region
}

early=$(shoot talk-typing 20) || exit 1
late=$(shoot talk-typed 200) || exit 1
echo "dark text pixels in the talk line: $early after 20 frames, $late after 200"
[ "$early" -gt 0 ] || { echo "no text drawn while the line is being typed"; exit 1; }
[ "$late" -gt $((early * 2)) ] || { echo "the typed line did not grow"; exit 1; }
