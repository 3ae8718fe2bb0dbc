#!/usr/bin/env bash
# fills-the-bar-as-a-piece-is-packed.sh PACKITUP HEADLESS PNG_RUN ASSETS OUTDIR: screenshots the
# play screen of level 1 once a piece is packed and the fill bar has had time to rise, and the same
# moment with nothing packed, in a 540 x 960 window under Xvfb. Checks that the bar's filled part is
# longer with the piece, and that each time it is as long as the box is full by the headless trace
# of the same replay. Exits 77 without Xvfb.
set -uo pipefail
packitup=$1 headless=$2 run=$3 assets=$4 outdir=$5

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: no screen to draw on"; exit 77; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$outdir"

# Pel_HowMuchFull spans the width less 100 reference units a side, 70 high, 80 below the top of
# 1080 x 1920; its Bar fills it. At half scale that is x 50..490 and y 40..75 from the top of the
# 960-pixel window: the middle row is 57.
bar_x=50 bar_y=57 bar_width=440
# The first pick packs the tray's first piece (with seed 1, three of level 1's 24 cells) where the
# press starts. The bar rises a thousandth a frame, so 200 frames take it past that eighth. The
# empty shot is the same moment with no finger down, so the packing is all that differs.
start='waitfor screen Btn_GameStart(Clone)
click Btn_GameStart(Clone)
waitfor state select
wait 60'
printf '%s\n%s\n' "$start" 'touch down @Cubes/0
touch move @Cubes/0+0,15
touch hold
touch move @Cubes/0+0,20
touch hold
touch up @Cubes/0+0,20
wait 200' >"$outdir/packed.replay"
printf '%s\n%s\n' "$start" 'wait 206' >"$outdir/empty.replay"

measure() {  # measure NAME: "FILL RUN", the trace's fill and the bar's filled run at the end of NAME
  "$headless" --assets "$assets" --seed 1 --screen 540 960 --replay "$outdir/$1.replay" \
    --trace "$outdir/$1.jsonl" >/dev/null || { echo "packitup-headless failed on $1" >&2; return 1; }
  local fill
  fill=$(tail -n 1 "$outdir/$1.jsonl" | grep -o '"fill":[0-9.e+-]*' | cut -d: -f2)
  [ -n "$fill" ] || { echo "no fill in the trace of $1" >&2; return 1; }
  rm -f "$outdir/$1.png"
  "$(dirname "$0")/../../scripts/in-a-window" "$packitup" --assets "$assets" --seed 1 \
    --replay "$outdir/$1.replay" --screenshot "$outdir/$1.png" >&2  # its log is not the measure
  local status=$?
  [ "$status" -eq 0 ] || { echo "packitup exited $status on $1" >&2; return 1; }
  echo "$fill $("$run" "$outdir/$1.png" $bar_x $bar_y $bar_width)"
}

# Whether a run of $2 pixels is the bar at fill $1: within 2% of its length, for pixel rounding
# and the bar's last step past the fill.
shows() { awk -v f="$1" -v r="$2" -v w=$bar_width 'BEGIN { d = r - f * w; exit !(d <= 0.02 * w && -d <= 0.02 * w) }'; }

read -r fill_empty empty < <(measure empty) || exit 1
read -r fill_packed packed < <(measure packed) || exit 1
echo "fill bar: $empty of $bar_width pixels at fill $fill_empty, $packed at fill $fill_packed"
{ [ -n "$empty" ] && [ -n "$packed" ]; } || { echo "the bar could not be measured"; exit 1; }
awk -v f="$fill_packed" 'BEGIN { exit !(f > 0) }' || { echo "the replay packed nothing"; exit 1; }
[ "$packed" -gt "$empty" ] || { echo "the fill bar did not grow when the piece was packed"; exit 1; }
shows "$fill_empty" "$empty" || { echo "a bar $empty pixels long does not show an empty box"; exit 1; }
shows "$fill_packed" "$packed" || { echo "a bar $packed pixels long does not show a box $fill_packed full"; exit 1; }
