#!/usr/bin/env bash
# web-figures.sh BUILD_DIR: the web game's figures, each beside its budget, in the rows of ./bench's
# table: the whole download as served (html, js, wasm, data, each gzipped) with what weighs most,
# and the headless frame of play built for the web and run under node against the same frame
# built natively (BUILD_DIR's packitup-drag-frame), the quickest of three runs each. Builds the web
# game first (scripts/web-build).
# Exits 0 when the figures are within budget, 3 when one is over, 1 on a failure.
set -uo pipefail
cd "$(dirname "$0")/.."
build=$1
download_budget_kb=250
node_ratio_budget=2.5

row() { printf '%-60s %12s %12s\n' "$@"; }

scripts/web-build >/dev/null || { row "web download, gzip" "failed" "<= ${download_budget_kb} KB"; exit 1; }
status=0

# --- the download ---
total=0
parts=""
for file in index.html game.js game.wasm game.data; do
  bytes=$(gzip -9c "build/web/$file" | wc -c)
  total=$((total + bytes))
  parts="$parts $file $((bytes / 1024)) KB,"
done
row "web download, gzip (html + js + wasm + data)" "$((total / 1024)) KB" "<= ${download_budget_kb} KB"
echo "  by file:${parts%,}"
[ $((total / 1024)) -le $download_budget_kb ] || status=3

# --- the frame under node ---
objects=build/web-objects
node_bench=build/web-bench/drag-frame.js
mkdir -p build/web-bench
# The game and the engine without the page's canvas and renderer, as the native headless runner has it,
# linked as the page's game is (scripts/web.mk's LINK_OPT and WASM_FEATURES): the objects of today's
# sources, and none that a moved or removed source left behind.
mapfile -t linked < <({ find src -name '*.cpp' -not -path 'src/app/*Main.cpp' -not -path 'src/platform/web/*' \
                          -not -path 'src/platform/gles/*' -not -path 'src/platform/openal/*' \
                          -not -path 'src/platform/desktop/*' -not -name JsonContent.cpp -not -name CookContent.cpp \
                          | sed "s|^|$objects/|; s|\.cpp\$|.o|"
                        echo "$objects/FontAtlasData.o"; } | sort)
link_opt=$(sed -n 's/^LINK_OPT ?= //p' scripts/web.mk)
features=$(sed -n 's/^WASM_FEATURES := //p' scripts/web.mk)
[ -n "$link_opt" ] || { row "the frame under node" "failed: no LINK_OPT in scripts/web.mk" ""; exit 1; }
NODE_PATH=/usr/share/nodejs em++ -std=c++20 $link_opt $features -DPACKITUP_GLES -DPACKITUP_COOKED_CONTENT_ONLY -Isrc -isystem "$objects/include" \
  benchmarks/DragFrame.cpp "${linked[@]}" -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 \
  -sMALLOC=emmalloc -o "$node_bench" 2>/dev/null || { row "the frame under node" "failed" ""; exit 1; }
# The two run by turns, three times each, and the quickest of each counts: on a busy machine a
# single run of either can be slowed by half, which would say more about the load than the build.
native="" under_node=""
lower() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }
for _ in 1 2 3; do
  one=$("$build/benchmarks/packitup-drag-frame" build/web/game.data) || { row "the native frame" "failed" ""; exit 1; }
  native=$(lower "$native" "$one")
  # This Emscripten's loader would fetch() the wasm, which node's fetch refuses for a file path.
  one=$(node --no-experimental-fetch "$node_bench" build/web/game.data) || { row "the frame under node" "failed" ""; exit 1; }
  under_node=$(lower "$under_node" "$one")
done
ratio=$(awk -v a="$under_node" -v b="$native" 'BEGIN { printf "%.2f", a / b }')
row "headless frame under node / native (${under_node} / ${native} us)" "${ratio} x" "<= ${node_ratio_budget} x"
awk -v r="$ratio" -v b="$node_ratio_budget" 'BEGIN { exit !(r <= b) }' || status=3
exit $status
