#!/usr/bin/env bash
# refuses-what-it-cannot-draw-or-write.sh PACKITUP ASSETS OUTDIR: a screen larger than a GL context
# is sure to hold and a screenshot over the replay script are refused before any window opens; a
# screenshot that cannot be written (a full disk, a file that takes no writes) is an error with
# exit 1, not a run that passes for taken. The window runs under Xvfb; exits 77 without Xvfb.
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

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "refused and reported as expected"
