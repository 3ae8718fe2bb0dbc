#!/bin/sh
# A malformed content file stops the game before its first frame: exit code 2 and one line that
# names the file, line, column and field.
# usage: expect-content-error.sh BINARY ASSETS EXPECTED_MESSAGE
binary=$1 assets=$2 expected=$3
output=$("$binary" --assets "$assets" --seconds 1 2>&1)
code=$?
[ "$code" -eq 2 ] || { echo "expected exit code 2, got $code: $output"; exit 1; }
case "$output" in
  *"$expected"*) ;;
  *) echo "expected \"$expected\" in: $output"; exit 1 ;;
esac
case "$output" in
  *"frames over"*) echo "frames ran despite the content error: $output"; exit 1 ;;
esac
