#!/usr/bin/env bash
# reports-its-stats.sh PACKITUP ASSETS OUTDIR: --stats prints its two lines at the end of every
# kind of run (live frames, a replay, a replay run on by --frames, a replay ending in a
# screenshot), counting each frame drawn once and the screenshot's redraw not at all; without
# --stats they are not printed; a misused --stats is refused before any window opens.
# The window runs under Xvfb; exits 77 without Xvfb.
set -uo pipefail
packitup=$1 assets=$2 outdir=$3

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: no screen to draw on"; exit 77; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$outdir"
script="$outdir/five-frames.replay"
printf 'wait 5\n' >"$script"
failures=0

# expect_stats WHAT FRAMES ARGS...: the run prints both lines, over FRAMES frames; "" for no lines.
expect_stats() {
  local what=$1 frames=$2
  shift 2
  local output status
  output=$("$(dirname "$0")/../../scripts/in-a-window" "$packitup" --assets "$assets" --seed 1 "$@" 2>&1)
  status=$?
  [ "$status" -eq 0 ] || { echo "$what: packitup exited $status: $output"; return 1; }
  local draws memory
  draws=$(grep -E '^stats: draw calls per frame: max [0-9]+ mean [0-9]+\.[0-9] over [0-9]+ frames$' <<<"$output")
  memory=$(grep -E '^stats: peak memory: [0-9]+\.[0-9] MB$' <<<"$output")
  if [ -z "$frames" ]; then
    if grep -q '^stats:' <<<"$output"; then echo "$what: stats printed without --stats: $output"; return 1; fi
    return 0
  fi
  [ "$(grep -c . <<<"$draws")" -eq 1 ] && [ "$(grep -c . <<<"$memory")" -eq 1 ] ||
    { echo "$what: expected one draw-call line and one memory line in: $output"; return 1; }
  # A scene is on screen in every frame, so some draw is made; no frame can draw fewer than the mean.
  awk -v frames="$frames" '{ most = $7; mean = $9; over = $11 }
       END { exit !(over == frames && most >= 1 && mean <= most) }' <<<"$draws" ||
    { echo "$what: expected at least one draw a frame, mean <= max, over $frames frames: $draws"; return 1; }
  awk '{ exit !($4 > 0) }' <<<"$memory" || { echo "$what: no memory measured: $memory"; return 1; }
}

expect_stats "live frames" 3 --frames 3 --stats || failures=$((failures + 1))
expect_stats "a replay" 5 --replay "$script" --stats || failures=$((failures + 1))
expect_stats "a replay run on by --frames" 8 --replay "$script" --frames 8 --stats || failures=$((failures + 1))
expect_stats "a replay ending in a screenshot" 5 --replay "$script" --screenshot "$outdir/shot.png" --stats ||
  failures=$((failures + 1))
expect_stats "without --stats" "" --frames 3 || failures=$((failures + 1))

# refused MESSAGE ARGS...: packitup ARGS exits 1 with MESSAGE, before looking for a display.
refused() {
  local message=$1
  shift
  local output status
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$packitup" --assets "$assets" --frames 3 "$@" 2>&1)
  status=$?
  [ "$status" -eq 1 ] && grep -qF -- "$message" <<<"$output" && return 0
  echo "packitup $*: expected exit 1 and \"$message\", got $status: $output"
  return 1
}
refused "--stats takes no value" --stats=yes || failures=$((failures + 1))
refused "unknown argument 'extra'" --stats extra || failures=$((failures + 1))

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "stats lines as expected"
