#!/usr/bin/env bash
# records-its-input.sh PACKITUP HEADLESS ASSETS REPLAY OUTDIR: the desktop's --record writes a
# replay that packitup-headless plays into the very trace of the game that was played (here a
# game played by a replay in the window, so that it is known), with the seed and screen the file
# names; a file that cannot be written, or that is the script being played, is refused before any
# window opens.
# The window runs under Xvfb; exits 77 without Xvfb.
set -uo pipefail
packitup=$1 headless=$2 assets=$3 replay=$4 outdir=$5

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: no screen to draw on"; exit 77; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$outdir"
recorded="$outdir/recorded.replay"
rm -f "$recorded"

SCREEN=1200x2000x24 "$(dirname "$0")/../../scripts/in-a-window" "$packitup" --assets "$assets" --seed 7 --screen 1080 1920 \
  --replay "$replay" --record "$recorded" >/dev/null || { echo "packitup --record failed"; exit 1; }
header=$(grep -oE -- '--seed [0-9]+ --screen [0-9]+ [0-9]+' "$recorded") ||
  { echo "the recording does not say how to replay it:"; head -3 "$recorded"; exit 1; }
[ "$header" = "--seed 7 --screen 1080 1920" ] || { echo "the recording names $header"; exit 1; }

"$headless" --assets "$assets" --seed 7 --screen 1080 1920 --replay "$replay" --trace "$outdir/played.jsonl" >/dev/null &&
  "$headless" --assets "$assets" $header --replay "$recorded" --trace "$outdir/replayed.jsonl" >/dev/null ||
  { echo "packitup-headless could not play one of the replays"; exit 1; }
grep -q '"held":{' "$outdir/played.jsonl" || { echo "the game played never held a piece"; exit 1; }
cmp -s "$outdir/played.jsonl" "$outdir/replayed.jsonl" ||
  { echo "the recorded game plays differently:"; diff <(head -c 100000 "$outdir/played.jsonl") <(head -c 100000 "$outdir/replayed.jsonl") | head -5; exit 1; }

output=$(env -u DISPLAY "$packitup" --assets "$assets" --frames 3 --record "$outdir/no-such-dir/x.replay" 2>&1)
status=$?
[ "$status" -eq 1 ] && grep -qF "cannot write $outdir/no-such-dir/x.replay" <<<"$output" ||
  { echo "an unwritable --record: expected exit 1 and the reason, got $status: $output"; exit 1; }
# A recording over the script it plays would lose the script.
cp "$replay" "$outdir/script.replay"
output=$(env -u DISPLAY "$packitup" --assets "$assets" --replay "$outdir/script.replay" --record "$outdir/script.replay" 2>&1)
status=$?
[ "$status" -eq 1 ] && cmp -s "$replay" "$outdir/script.replay" ||
  { echo "--record over the --replay script: expected exit 1 and the script kept, got $status: $output"; exit 1; }
echo "the recorded game replays the same"
