#!/usr/bin/env bash
# shows-both-guides-under-a-held-piece.sh PACKITUP HEADLESS PNG_GUIDES ASSETS OUTDIR: on level 1,
# packs one piece, then holds another with one cell over the packed piece and one over the empty
# floor beside it, and screenshots that in a 540 x 960 window under Xvfb, together with the same
# moment with nothing picked. Checks that green and red guides show under the held piece and were
# not there before the pick. Exits 77 without Xvfb.
set -uo pipefail
packitup=$1 headless=$2 guides=$3 assets=$4 outdir=$5

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: no screen to draw on"; exit 77; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$outdir"

# Level 1's box is 2 floors x 3 columns x 4 rows, and every press starts at column 3, row 3. With
# seed 1 the tray's second piece is the 2 x 2 square: released where the press starts, it fills
# columns 2-3, rows 2-3 of floor 1. The tray's third piece is then the domino, lying along the
# rows; one row further (a drag just past the box's 100-pixel step) it covers column 3, rows 3 and
# 4. The square lies under row 3 and nothing under row 4, so it settles on floor 2: green under its
# cell on the square, red lowered onto floor 1 under the other. The two pieces are pink and blue,
# so neither passes for a guide.
prefix='waitfor screen Btn_GameStart(Clone)
click Btn_GameStart(Clone)
waitfor state select
wait 60
touch down @Cubes/1
touch move @Cubes/1+0,15
touch hold
touch move @Cubes/1+0,20
touch hold
touch up @Cubes/1+0,20
wait 30'
printf '%s\n%s\n' "$prefix" 'touch down @Cubes/2
touch move @Cubes/2+0,15
touch hold
touch move @Cubes/2+101,20
touch hold
wait 10' >"$outdir/held.replay"
# As many frames again, with no finger down.
printf '%s\n%s\n' "$prefix" 'wait 15' >"$outdir/idle.replay"

# What the game holds at the end of each replay, from the headless runner at the window's size.
state() {  # state NAME: the held piece and the box of the replay's last frame
  "$headless" --assets "$assets" --seed 1 --screen 540 960 --replay "$outdir/$1.replay" \
    --trace "$outdir/$1.jsonl" >/dev/null || { echo "packitup-headless failed on $1" >&2; return 1; }
  local last
  last=$(tail -n 1 "$outdir/$1.jsonl")
  echo "$(grep -o '"held":\(null\|{[^}]*}\)' <<<"$last") $(grep -o '"box":{[^}]*}' <<<"$last")"
}
# The domino at pivot column 3, row 4, floor 2; the square's four cells as [floor, column, row].
domino='"held":{"template":"TextCube_2","pivot":[3,4,2],"valid":true}'
square='"box":{"size":[2,3,4],"filled":[[0,1,1],[0,1,2],[0,2,1],[0,2,2]],"packed":1}'
held=$(state held) || exit 1
idle=$(state idle) || exit 1
echo "held: $held"
echo "idle: $idle"
[ "$held" = "$domino $square" ] || { echo "the replay no longer holds the domino over the square and the gap"; exit 1; }
[ "$idle" = "\"held\":null $square" ] || { echo "the replay without the pick does not end with the square alone"; exit 1; }

shoot() {  # shoot NAME: the desktop window at the end of NAME.replay
  rm -f "$outdir/$1.png"
  "$(dirname "$0")/../../scripts/in-a-window" "$packitup" --assets "$assets" --seed 1 \
    --replay "$outdir/$1.replay" --screenshot "$outdir/$1.png"
  local status=$?
  [ "$status" -eq 0 ] || { echo "packitup exited $status on $1" >&2; return 1; }
  [ -f "$outdir/$1.png" ] || { echo "no screenshot at $outdir/$1.png" >&2; return 1; }
}
shoot idle || exit 1
shoot held || exit 1
"$guides" "$outdir/idle.png" "$outdir/held.png"
