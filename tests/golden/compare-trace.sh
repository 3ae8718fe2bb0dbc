#!/usr/bin/env bash
# compare-trace.sh HEADLESS ASSETS REPLAY GOLDEN.jsonl.xz WORKDIR: plays REPLAY in the headless game
# as scripts/golden-traces recorded it and fails, showing the first frame that differs, unless the
# trace is byte for byte the golden one.
set -uo pipefail
headless=$1 assets=$2 replay=$3 golden=$4 workdir=$5
mkdir -p "$workdir"
name=$(basename "$golden" .jsonl.xz)
trace=$workdir/$name.jsonl expected=$workdir/$name.golden.jsonl

"$headless" --assets "$assets" --seed 7 --screen 1080 1920 --replay "$replay" --trace "$trace" >"$workdir/$name.log" 2>&1 ||
  { echo "$replay no longer plays through:"; tail -n 5 "$workdir/$name.log"; exit 1; }
xz -dc "$golden" >"$expected" || exit 1
cmp -s "$trace" "$expected" && exit 0

line=$(cmp "$trace" "$expected" | sed -n 's/.* line \([0-9]*\)$/\1/p')
[ -n "$line" ] || line=$(( $(wc -l <"$trace") < $(wc -l <"$expected") ? $(wc -l <"$trace") + 1 : $(wc -l <"$expected") + 1 ))
echo "the trace of $replay differs from $golden from line $line on ($(wc -l <"$trace") lines, golden $(wc -l <"$expected"))"
echo "now:    $(sed -n "${line}p" "$trace" | cut -c1-600)"
echo "golden: $(sed -n "${line}p" "$expected" | cut -c1-600)"
echo "If the game is meant to play differently now, run scripts/golden-traces and say in the commit why the traces moved."
exit 1
