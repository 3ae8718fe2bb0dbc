#!/bin/sh
# --help prints the program's options on stdout and exits 0, whatever else the command line holds.
# usage: expect-help.sh BINARY OPTION...
binary=$1
shift
output=$("$binary" --help --no-such-option 2>&1)
status=$?
[ "$status" -eq 0 ] || { echo "expected exit code 0, got $status: $output"; exit 1; }
for option in "$@"; do
  case "$output" in
    *"$option "*) ;;
    *) echo "--help does not list $option: $output"; exit 1 ;;
  esac
done
