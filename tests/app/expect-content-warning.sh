#!/bin/sh
# Content that the game plays as it defines, though its author may not have meant it: the game
# runs, and says so on stderr before its first frame, one "content warning:" line naming the file,
# line, column and field (EXPECTED_MESSAGE follows the assets folder).
# usage: expect-content-warning.sh BINARY ASSETS EXPECTED_MESSAGE
binary=$1 assets=$2 expected=$3
errors=$(mktemp) || exit 1
trap 'rm -f "$errors"' EXIT
output=$("$binary" --assets "$assets" --seconds 1 2>"$errors")
code=$?
[ "$code" -eq 0 ] || { echo "expected exit code 0, got $code: $(cat "$errors")"; exit 1; }
case "$(cat "$errors")" in
  *"content warning: $assets$expected"*) ;;
  *) echo "expected \"content warning: $assets$expected\" on stderr, got: $(cat "$errors")"; exit 1 ;;
esac
case "$output" in
  *"content warning"*) echo "the warning went to stdout: $output"; exit 1 ;;
esac
