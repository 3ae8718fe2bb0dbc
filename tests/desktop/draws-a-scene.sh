#!/usr/bin/env bash
# draws-a-scene.sh PACKITUP PNG_COLOURS ASSETS OUT.png: renders two seconds of the game in a
# 540 x 960 window under Xvfb, and checks the screenshot shows a scene. Exits 77 without Xvfb.
# The seconds are the game's own, at the fixed frame time a replay plays at: a window without
# vsync may draw 120 frames in half a second of the wall clock, still on the loading screen.
set -uo pipefail
packitup=$1 checker=$2 assets=$3 out=$4

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: no screen to draw on"; exit 77; }
rm -f "$out"
# Mesa's driver, which libGL loads and unloads itself, leaves a few small blocks that the leak
# checker of a sanitized build cannot trace to any module; our own code is leak-checked elsewhere.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
two_seconds=$(mktemp) || exit 1
trap 'rm -f "$two_seconds"' EXIT
echo 'wait 120' >"$two_seconds"
"$(dirname "$0")/../../scripts/in-a-window" "$packitup" --assets "$assets" --seed 1 --replay "$two_seconds" --screenshot "$out"
status=$?
[ "$status" -eq 0 ] || { echo "packitup exited $status"; exit 1; }
[ -f "$out" ] || { echo "no screenshot at $out"; exit 1; }
"$checker" "$out" 540 960
