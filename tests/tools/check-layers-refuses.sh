#!/usr/bin/env bash
# check-layers-refuses.sh CHECK FIXTURE: tools/check-layers over a small tree with wrong-way
# includes planted in it fails, and names each of them and nothing else.
set -uo pipefail
check=$1 fixture=$2
output=$("$check" "$fixture")
status=$?
[ $status -eq 1 ] || { echo "check-layers exited $status on the planted tree, not 1:"; echo "$output"; exit 1; }

expected="box/BoxGrid.cpp:1
box/BoxGrid.cpp:4
core/GameManager.h:3
extras/Thing.h
flow/EnterScript.cpp:1
flow/EnterScript.cpp:4
platform/Stray.h
platform/engine/Engine.h:3
platform/objects/Scene.h:2
platform/render/DrawList.h:3
platform/render/DrawList.h:4
platform/sound/Audio.h:2
presentation/Screens.cpp:3"
found=$(grep -v '^check-layers:' <<<"$output" | sed "s|^$fixture/||; s|: .*||")
[ "$found" = "$expected" ] && exit 0
echo "check-layers named other includes than the planted ones."
echo "expected:"; echo "$expected"
echo "got:"; echo "$output"
exit 1
