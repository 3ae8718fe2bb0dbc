#!/usr/bin/env bash
# benchmarks/web/figures.sh BUILD_DIR: the web game's figures in headless Chromium (download, first
# frame, main thread per frame in play, draw calls), each beside its budget and the baseline page
# it is held to, in the rows of ./bench's table. Builds those pages in the same run: a bare three.js
# scene and three.js drawing our frame's draw list (bundled with esbuild from benchmarks/web's own
# packages), and an empty WebGL 2 page built with em++ and the web game's flags. BUILD_DIR's
# packitup-headless writes the draw list. Expects the web game in build/web (scripts/web-build).
# Exits 0 when every figure is within budget, 3 when one is over, 1 on a failure.
set -uo pipefail
cd "$(dirname "$0")/../.."
build=$1
out=build/web-bench

fail() { echo "web figures in the browser: failed, $*"; exit 1; }

# The pages' packages, as package-lock.json pins them; playwright-core comes with the browser tests'.
scripts/browser-test-deps >/dev/null || fail "the browser tests' packages would not install"
(
  cd benchmarks/web
  if ! cmp -s package-lock.json node_modules/.installed-from-lock 2>/dev/null; then
    npm ci --no-audit --no-fund --loglevel=error >/dev/null && cp package-lock.json node_modules/.installed-from-lock
  fi
) || fail "benchmarks/web's packages would not install"

mkdir -p "$out"
cp benchmarks/web/pages/*.html "$out/"
for page in bare-scene draw-list-scene; do
  benchmarks/web/node_modules/.bin/esbuild "benchmarks/web/pages/$page.js" --bundle --minify --format=iife \
    --target=es2020 --log-level=error --outfile="$out/$page.js" || fail "esbuild would not bundle $page.js"
done
NODE_PATH=/usr/share/nodejs make --no-print-directory -s -f benchmarks/web/empty.mk OUT="$out" OBJ=build/web-objects \
  "$out/empty.js" >/dev/null || fail "the empty page would not build"

"$build/src/app/packitup-headless" --assets assets --seed 1 --screen 780 1688 \
  --replay benchmarks/web/hold-a-piece.replay --draw-list "$out/draw-list.json" >/dev/null \
  || fail "packitup-headless wrote no draw list"

node benchmarks/web/measure.mjs build/web "$out"
