#!/usr/bin/env bash
# in-a-window.sh COMMAND [ARGS...]: runs COMMAND on a screen of its own under Xvfb and exits with
# COMMAND's own status. xvfb-run's status is not enough when several tests open screens at once:
# it can fail to start a screen whose number another test took a moment earlier, or fail to clean
# its temporary folder after COMMAND has ended, and neither says anything of the game. So COMMAND's
# status is kept in a file, a screen that never started is tried again, and a failed clean-up of a
# run that did end is passed over. The screen is 1280 x 1024 unless SCREEN (e.g. 1200x2000x24)
# asks for another.
set -u
status_file=$(mktemp)
trap 'rm -f "$status_file"' EXIT

for attempt in 1 2 3; do
  : >"$status_file"
  xvfb-run -a -s "-screen 0 ${SCREEN:-1280x1024x24}" sh -c '"$@"; echo $? >"$0"' "$status_file" "$@"
  xvfb_status=$?
  status=$(cat "$status_file")
  [ -n "$status" ] && exit "$status"
  echo "in-a-window: no screen started (xvfb-run exit $xvfb_status, attempt $attempt)" >&2
  sleep "$attempt"
done
exit "$xvfb_status"
