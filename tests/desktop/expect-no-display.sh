#!/usr/bin/env bash
# expect-no-display.sh PACKITUP ASSETS: with no display to reach, packitup prints one line saying
# so on stderr, nothing on stdout, and exits 3, without touching the screenshot it was asked for.
set -uo pipefail
packitup=$1 assets=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY "$packitup" --assets "$assets" --frames 5 --screenshot "$out/shot.png" \
  >"$out/stdout" 2>"$out/stderr"
status=$?
cat "$out/stdout" "$out/stderr"
[ "$status" -eq 3 ] || { echo "expected exit 3, got $status"; exit 1; }
[ ! -s "$out/stdout" ] || { echo "expected nothing on stdout"; exit 1; }
[ "$(wc -l <"$out/stderr")" -eq 1 ] || { echo "expected one line on stderr"; exit 1; }
grep -qi 'display' "$out/stderr" || { echo "the line does not say there is no display"; exit 1; }
[ ! -e "$out/shot.png" ] || { echo "a screenshot was written without a display"; exit 1; }
