#!/bin/sh
# Content that loads but breaks one of the game's rules stops the game before its first frame,
# as a malformed file does. Runs on a copy of ASSETS with one edit to its Scene.json.
# usage: expect-content-error-in-a-copy.sh BINARY ASSETS FROM TO EXPECTED_MESSAGE
binary=$1 assets=$2 from=$3 to=$4 expected=$5
copy=$(mktemp -d) || exit 1
trap 'rm -rf "$copy"' EXIT
cp -R "$assets/." "$copy/" || exit 1
# Literal text, not a pattern: split the file at FROM with awk's index().
awk -v from="$from" -v to="$to" '{ at = index($0, from); if (at) { $0 = substr($0, 1, at - 1) to substr($0, at + length(from)); done = 1 } print } END { exit !done }' \
  "$assets/Scene.json" > "$copy/Scene.json" || { echo "Scene.json holds no $from"; exit 1; }
"$(dirname "$0")/expect-content-error.sh" "$binary" "$copy" "$expected"
