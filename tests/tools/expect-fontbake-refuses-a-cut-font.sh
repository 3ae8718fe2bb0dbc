#!/bin/sh
# fontbake on a font cut short names the fault and fails, instead of reading past the font.
# usage: expect-fontbake-refuses-a-cut-font.sh FONTBAKE FONT
fontbake=$1 font=$2
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
head -c 300000 "$font" > "$scratch/cut.ttf" || exit 1
output=$("$fontbake" "$scratch/cut.ttf" "$font" "$scratch/out.cpp" 2>&1)
code=$?
[ "$code" -eq 1 ] || { echo "expected exit code 1, got $code: $output"; exit 1; }
case "$output" in
  *"cannot bake $scratch/cut.ttf: a table runs past the end of the file"*) ;;
  *) echo "unexpected message: $output"; exit 1 ;;
esac
[ ! -e "$scratch/out.cpp" ] || { echo "an atlas was written from a cut font"; exit 1; }
