#!/usr/bin/env bash
# events-compile.sh CXX SRC_DIR: the game's events are posted and heard by type, so a misspelt
# event, or a post of one marked as posted by nobody, stops the build; the right spellings build.
set -uo pipefail
cxx=$1 src=$2
failures=0

# expect WHAT CODE MESSAGE: CODE inside a function must fail to compile with MESSAGE in the
# compiler's words, or compile when MESSAGE is empty.
expect() {
  local what=$1 code=$2 message=$3 output status
  output=$(printf '#include "core/GameEvents.h"\nvoid probe() { %s; }\n' "$code" |
    "$cxx" -std=c++20 -fsyntax-only -I "$src" -x c++ - 2>&1)
  status=$?
  if [ -z "$message" ]; then
    [ $status -eq 0 ] && return 0
    echo "$what: does not compile: $output"
  else
    [ $status -ne 0 ] && grep -qF -- "$message" <<<"$output" && return 0
    echo "$what: expected a compile error with \"$message\"; got status $status: $output"
  fi
  failures=$((failures + 1))
}

expect "posting a declared event" 'events::post<events::NextLevel>()' ""
expect "listening for a declared event" 'events::listen<events::SetCube>([](Frame::EventData) {})' ""
expect "listening for one nobody posts" 'events::listen<events::GameStart>([](Frame::EventData) {})' ""
expect "a misspelt post" 'events::post<events::NectLevel>()' "NectLevel"
expect "a misspelt listener" 'events::listen<events::SetCubePosition>([](Frame::EventData) {})' "SetCubePosition"
expect "posting one nobody posts" 'events::post<events::SetVisible>()' "posted by nobody"
exit $((failures > 0))
