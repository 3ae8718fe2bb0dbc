#!/usr/bin/env bash
# refuses-what-it-cannot-draw-or-write.sh PACKITUP ASSETS OUTDIR: a screen larger than a GL context
# is sure to hold, a screenshot over the replay script, two outputs on one file and an output that
# cannot be opened are refused before any window opens; a screenshot or a recording that cannot be
# written (a full disk, a file that takes no writes) is an error with exit 1, not a run that passes
# for taken, and a run that fails leaves no output behind. The window runs under Xvfb; exits 77 without Xvfb.
set -uo pipefail
packitup=$1 assets=$2 outdir=$3

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: no screen to draw on"; exit 77; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$outdir"
script="$outdir/two-frames.replay"
printf 'wait 2\n' >"$script"
failures=0

# expect_failure HOW MESSAGE ARGS...: packitup ARGS exits 1 with MESSAGE on stderr; HOW is
# "without-display" (refused before looking for one) or "in-a-window" (under Xvfb).
expect_failure() {
  local how=$1 message=$2
  shift 2
  local run=(env -u DISPLAY -u WAYLAND_DISPLAY)
  [ "$how" = in-a-window ] && run=("$(dirname "$0")/../../scripts/in-a-window")
  local errors status
  errors=$("${run[@]}" "$packitup" --assets "$assets" --seed 1 "$@" 2>&1 >/dev/null)
  status=$?
  [ "$status" -eq 1 ] && grep -qF -- "$message" <<<"$errors" && return 0
  echo "packitup $*: expected exit 1 and \"$message\" on stderr, got $status: $errors"
  failures=$((failures + 1))
}

expect_failure without-display "--screen takes at most 4096 pixels a side, what a GL context is sure to hold, not '16384'" \
  --screen 16384 16384 --frames 1
expect_failure without-display "--screenshot '$script' is the replay script '$script'" --replay "$script" --screenshot "$script"
[ "$(cat "$script")" = "wait 2" ] || { echo "the script was overwritten"; failures=$((failures + 1)); }
expect_failure without-display "--screenshot takes a file, not an empty name" --frames 1 --screenshot ""
expect_failure in-a-window "cannot write /dev/full: No space left on device" --frames 2 --screenshot /dev/full
expect_failure in-a-window "cannot write /dev/full: No space left on device" --replay "$script" --screenshot /dev/full
expect_failure in-a-window "cannot write /proc/version: " --frames 2 --screenshot /proc/version
# Every output is opened before the window, so a bad one is known at once; --record says why.
rm -f "$outdir/fifo.png" && mkfifo "$outdir/fifo.png"
expect_failure without-display "--screenshot '$outdir/same.png' and --record '$outdir/same.png' are the same file" \
  --frames 2 --screenshot "$outdir/same.png" --record "$outdir/same.png"
expect_failure without-display "cannot write $outdir/none/game.replay: No such file or directory" --frames 2 \
  --record "$outdir/none/game.replay"
expect_failure without-display "cannot write $outdir/fifo.png: a FIFO that nothing reads" --frames 2 --screenshot "$outdir/fifo.png"
expect_failure in-a-window "cannot write /dev/full: No space left on device" --replay "$script" --record /dev/full
# A run that fails leaves no picture and no recording behind.
printf 'wait 2\nclick Nope\n' >"$outdir/fails.replay"
rm -f "$outdir/failed.png" "$outdir/failed.replay"
expect_failure in-a-window "fails.replay: line 2: no UI object named 'Nope'" --replay "$outdir/fails.replay" \
  --screenshot "$outdir/failed.png" --record "$outdir/failed.replay"
for left in failed.png failed.replay; do
  [ -e "$outdir/$left" ] && { echo "a failed run left $left behind"; failures=$((failures + 1)); }
done

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "refused and reported as expected"
