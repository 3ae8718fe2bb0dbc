#!/usr/bin/env bash
# Bad command lines and files are refused before the first frame: exit code 1, a message on
# stderr that says what is wrong, and no frame run. A trace or draw list that cannot be written
# is an error too, not a run reported as played. Every case is tried; each failure is listed.
# usage: refuses-bad-command-lines.sh HEADLESS ASSETS FIXTURES
set -u
headless=$1 assets=$2 fixtures=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkfifo "$scratch/fifo.replay"
failures=0

# refused EXPECTED ARGUMENT...: the run must exit 1 with EXPECTED on stderr and run no frame.
# failed is the same for a run that fails once frames have run.
refused() { exits_1 true "$@"; }
failed() { exits_1 false "$@"; }
exits_1() {
  local before_any_frame=$1 expected=$2
  shift 2
  local output status
  output=$(timeout 20 "$headless" --assets "$assets" "$@" 2>"$scratch/stderr")
  status=$?
  local message
  message=$(cat "$scratch/stderr")
  if [ "$status" -ne 1 ] || [[ "$message" != *"$expected"* ]] ||
     { $before_any_frame && [[ "$output" == *"frames over"* ]]; }; then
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
refused "--draw-list takes a file, not an empty name" --draw-list "" --seconds 1
refused "--draw-list takes a file" --seconds 1 --draw-list
refused "--frames takes a whole number of frames from 1 to 100000000, not '0'" --frames 0
refused "--seconds and --frames both say how long the run is: give one of them" --seconds 1 --frames 60
refused "cannot write $scratch/no-such-folder/list.json: No such file or directory" --frames 1 --draw-list "$scratch/no-such-folder/list.json"
refused "--replay takes a script, not an empty name" --replay ""
refused "$scratch: a directory, not a regular file" --replay "$scratch"
refused "$scratch/fifo.replay: not a regular file (a FIFO)" --replay "$scratch/fifo.replay"
refused "/dev/zero: not a regular file (a device)" --replay /dev/zero
refused "long-wait.replay: line 2: wait takes a number of frames from 0 to 36000" --replay "$fixtures/long-wait.replay"

refused "--screen takes at most 4096 pixels a side, what a GL context is sure to hold, not '16384'" --screen 16384 16384

# The trace must not overwrite the script it is the trace of, however the script is named.
printf 'wait 3\n' >"$scratch/script.replay"
ln -s script.replay "$scratch/symlink.replay"
ln "$scratch/script.replay" "$scratch/hardlink.replay"
for trace in "$scratch/script.replay" "$scratch/../$(basename "$scratch")/script.replay" "$scratch/symlink.replay" \
             "$scratch/hardlink.replay"; do
  refused "--trace '$trace' is the replay script '$scratch/script.replay': writing it would overwrite the script" \
    --replay "$scratch/script.replay" --trace "$trace"
done
# Nor must the draw list.
refused "--draw-list '$scratch/symlink.replay' is the replay script '$scratch/script.replay': writing it would overwrite the script" \
  --replay "$scratch/script.replay" --draw-list "$scratch/symlink.replay"
[ "$(cat "$scratch/script.replay")" = "wait 3" ] || { echo "FAILED: the script was overwritten"; failures=$((failures + 1)); }

# Two outputs on one file would spoil each other, however the file is named.
ln -s list.json "$scratch/link.json"
refused "--trace '$scratch/out.json' and --draw-list '$scratch/out.json' are the same file: each would spoil the other" \
  --frames 2 --trace "$scratch/out.json" --draw-list "$scratch/out.json"
refused "--trace '$scratch/list.json' and --draw-list '$scratch/link.json' are the same file" \
  --frames 2 --trace "$scratch/list.json" --draw-list "$scratch/link.json"
refused "are the same file" --frames 2 --trace "$scratch/out.json" --draw-list "$scratch/./out.json"
[ -e "$scratch/out.json" ] && { echo "FAILED: a refused run left $scratch/out.json"; failures=$((failures + 1)); }
# An output that is no regular file is named as what it is, and a FIFO that nothing reads holds
# nothing up (timeout 20 above would fail the case).
mkfifo "$scratch/fifo.jsonl"
refused "cannot write $scratch/fifo.jsonl: a FIFO that nothing reads" --frames 2 --trace "$scratch/fifo.jsonl"
refused "cannot write $scratch/fifo.jsonl: a FIFO that nothing reads" --frames 2 --draw-list "$scratch/fifo.jsonl"
refused "cannot write $scratch: a directory, not a regular file" --frames 2 --trace "$scratch"
# A replay that fails leaves no trace or draw list behind.
printf 'wait 2\nclick Nope\n' >"$scratch/fails.replay"
failed "fails.replay: line 2: no UI object named 'Nope'" --replay "$scratch/fails.replay" \
  --trace "$scratch/failed.jsonl" --draw-list "$scratch/failed.json"
for left in failed.jsonl failed.json; do
  [ -e "$scratch/$left" ] && { echo "FAILED: a failed replay left $left behind"; failures=$((failures + 1)); }
done

failed "cannot write /dev/full: No space left on device" --seconds 1 --trace /dev/full
failed "cannot write /proc/version: " --seconds 1 --trace /proc/version
failed "cannot write /dev/full: No space left on device" --frames 2 --draw-list /dev/full

[ "$failures" -eq 0 ]
