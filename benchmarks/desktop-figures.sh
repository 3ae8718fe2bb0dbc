#!/usr/bin/env bash
# desktop-figures.sh BUILD_DIR: the desktop's draw calls per frame in play and its peak memory,
# each beside its budget, in the rows of ./bench's table. Plays benchmarks/play-one-piece.replay
# in the desktop window, on the display when there is one, else under Xvfb. Without any display
# it says so in one line and leaves the figures out.
# Exits 0 when the figures are within budget or cannot be had, 3 when one is over, 1 on a failure.
set -uo pipefail
cd "$(dirname "$0")/.."
build=$1
packitup=$build/src/app/packitup
headless=$build/src/app/packitup-headless
empty_window=$build/benchmarks/packitup-empty-window
replay=benchmarks/play-one-piece.replay
draw_call_budget=60
memory_budget_mb=80

row() { printf '%-60s %12s %12s\n' "$@"; }

# Runs a windowed program on the display, or under Xvfb when there is none; 4 when neither is there.
in_a_window() {
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    "$@"
  elif command -v Xvfb >/dev/null; then
    scripts/in-a-window "$@"
  else
    return 4
  fi
}

# The figures mean nothing unless the replay really picks a piece and packs it; the window is
# 540 x 960, so the same script on a headless screen of that size must do so too.
check_the_replay_packs() {
  local trace
  trace=$(mktemp)
  "$headless" --assets assets --seed 1 --screen 540 960 --replay "$replay" --trace "$trace" >/dev/null
  local status=$?
  local held packed
  held=$(grep -c '"held":{' "$trace")
  packed=$(tail -n 1 "$trace" | grep -o '"packed":[0-9]*' | cut -d: -f2)
  rm -f "$trace"
  [ "$status" -eq 0 ] && [ "$held" -gt 0 ] && [ "${packed:-0}" -gt 0 ] && return 0
  echo "$replay no longer picks and packs a piece (exit $status, $held frames holding one, ${packed:-0} packed)"
  return 1
}

# "A B" from "stats: draw calls per frame: max A mean B over N frames".
draw_calls_of() {
  sed -n 's/^stats: draw calls per frame: max \([0-9]*\) mean \([0-9.]*\) over [0-9]* frames$/\1 \2/p' <<<"$1"
}
peak_memory_of() { sed -n 's/^stats: peak memory: \([0-9.]*\) MB$/\1/p' <<<"$1"; }
within() { awk -v value="$1" -v budget="$2" 'BEGIN { exit !(value <= budget) }'; }

check_the_replay_packs || exit 1

output=$(in_a_window "$packitup" --assets assets --seed 1 --replay "$replay" --stats 2>&1)
status=$?
if [ "$status" -eq 4 ]; then
  echo "draw calls per frame and peak memory, desktop: left out, no display and no Xvfb to open a window on"
  exit 0
elif [ "$status" -eq 3 ]; then
  echo "draw calls per frame and peak memory, desktop: left out, ${output#packitup: }"
  exit 0
elif grep -q '^in-a-window: ' <<<"$output"; then
  echo "draw calls per frame and peak memory, desktop: left out, Xvfb would not start"
  exit 0
fi
read -r most mean <<<"$(draw_calls_of "$output")"
memory=$(peak_memory_of "$output")
if [ "$status" -ne 0 ] || [ -z "${most:-}" ] || [ -z "$memory" ]; then
  row "draw calls per frame in play, desktop" "failed" "<= $draw_call_budget"
  row "peak memory, desktop" "failed" "<= $memory_budget_mb MB"
  echo "packitup exited $status:"
  echo "$output"
  exit 1
fi
frames=$(sed -n 's/^stats: draw calls per frame: .* over \([0-9]*\) frames$/\1/p' <<<"$output")
baseline=$(peak_memory_of "$(in_a_window "$empty_window" "$frames" 2>&1)")

row "draw calls per frame in play, desktop (most in one frame)" "$most" "<= $draw_call_budget"
row "draw calls per frame in play, desktop (mean)" "$mean" "<= $draw_call_budget"
# A software GL driver (Mesa's, under Xvfb) takes some 70 MB for an empty window by itself, so
# the budget is held against what the game adds to the same window and context; both the whole
# figure and the baseline are printed beside it.
if [ -z "$baseline" ]; then
  row "peak memory, desktop (resident, GL driver included)" "$memory MB" "<= $memory_budget_mb MB"
  printf '%-60s %12s\n' "  baseline: the same window and GL context, no game" "failed"
  within "$most" "$draw_call_budget" && within "$memory" "$memory_budget_mb" || exit 3
  exit 0
fi
share=$(awk -v all="$memory" -v base="$baseline" 'BEGIN { printf "%.1f", all - base }')
row "peak memory, desktop (resident, GL driver included)" "$memory MB" ""
printf '%-60s %12s\n' "  baseline: the same window and GL context, no game" "$baseline MB"
row "peak memory, desktop: what the game adds to that baseline" "$share MB" "<= $memory_budget_mb MB"
within "$most" "$draw_call_budget" && within "$share" "$memory_budget_mb" || exit 3
