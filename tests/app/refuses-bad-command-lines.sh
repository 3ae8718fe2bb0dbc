#!/usr/bin/env bash
# Bad command lines and files are refused before the first frame: exit code 1, a message on
# stderr that says what is wrong, and no frame run. Every case is tried; each failure is listed.
# usage: refuses-bad-command-lines.sh HEADLESS ASSETS FIXTURES
set -u
headless=$1 assets=$2 fixtures=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkfifo "$scratch/fifo.replay"
failures=0

# refused EXPECTED ARGUMENT...: the run must exit 1 with EXPECTED on stderr and run no frame.
refused() {
  local expected=$1
  shift
  local output status
  output=$(timeout 20 "$headless" --assets "$assets" "$@" 2>"$scratch/stderr")
  status=$?
  local message
  message=$(cat "$scratch/stderr")
  if [ "$status" -ne 1 ] || [[ "$message" != *"$expected"* ]] || [[ "$output" == *"frames over"* ]]; then
    echo "FAILED: $* -> exit $status, stderr: $message"
    echo "        expected exit 1 and: $expected"
    failures=$((failures + 1))
  fi
}

refused "--seed takes a whole number from 0 to 4294967295, not '1.5'" --seed 1.5
refused "--seed takes a whole number from 0 to 4294967295, not ' 7'" --seed " 7"
refused "not '0x10'" --seed 0x10
refused "not '1e9'" --seed 1e9
refused "--seconds takes a number of seconds from 0 to 86400, not '1e9'" --seconds 1e9
refused "--screen takes a width and a height in whole pixels" --screen 540.5 960
refused "--trace takes a file, not an empty name" --trace "" --seconds 1
refused "--replay takes a script, not an empty name" --replay ""
refused "$scratch: a directory, not a regular file" --replay "$scratch"
refused "$scratch/fifo.replay: not a regular file (a FIFO)" --replay "$scratch/fifo.replay"
refused "/dev/zero: not a regular file (a device)" --replay /dev/zero
refused "long-wait.replay: line 2: wait takes a number of frames from 0 to 36000" --replay "$fixtures/long-wait.replay"

[ "$failures" -eq 0 ]
