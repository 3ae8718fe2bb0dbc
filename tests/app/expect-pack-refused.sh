#!/bin/sh
# Content that breaks one of the game's rules is not packed for the page: packitup-pack-content
# exits 1 with the rule's line, and leaves no file behind.
# usage: expect-pack-refused.sh BINARY ASSETS EXPECTED_MESSAGE (the message follows the assets folder)
binary=$1 assets=$2 expected=$3
out=$(mktemp -d) || exit 1
trap 'rm -rf "$out"' EXIT
output=$("$binary" "$assets" "$out/game.data" 2>&1)
code=$?
[ "$code" -eq 1 ] || { echo "expected exit code 1, got $code: $output"; exit 1; }
case "$output" in
  *"packitup-pack-content: $assets$expected"*) ;;
  *) echo "expected \"packitup-pack-content: $assets$expected\" in: $output"; exit 1 ;;
esac
[ ! -e "$out/game.data" ] || { echo "refused content was packed all the same"; exit 1; }
