#!/bin/sh
# Runs one of the content expectations (expect-content-error.sh, expect-content-warning.sh) on a
# copy of ASSETS with one edit to its Scene.json.
# usage: expect-in-an-edited-copy.sh EXPECTATION BINARY ASSETS FROM TO EXPECTED_MESSAGE
expectation=$1 binary=$2 assets=$3 from=$4 to=$5 expected=$6
copy=$(mktemp -d) || exit 1
trap 'rm -rf "$copy"' EXIT
cp -R "$assets/." "$copy/" || exit 1
# Literal text, not a pattern: split the file at FROM with awk's index().
awk -v from="$from" -v to="$to" '{ at = index($0, from); if (at) { $0 = substr($0, 1, at - 1) to substr($0, at + length(from)); done = 1 } print } END { exit !done }' \
  "$assets/Scene.json" > "$copy/Scene.json" || { echo "Scene.json holds no $from"; exit 1; }
"$(dirname "$0")/$expectation" "$binary" "$copy" "$expected"
