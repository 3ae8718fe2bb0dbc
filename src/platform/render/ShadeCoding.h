// Coverage in a few shades (the phone's font atlas), coded small for the download: each pixel's
// shade is range-coded under odds that adapt, pixel by pixel, to what followed the same four
// neighbours so far (the one to the left and the three above). An atlas's glyph edges repeat, so
// this comes to some two thirds of what gzip makes of the plain bytes. Only the pixels inside
// the glyphs' boxes are coded, the rest being empty: decoding, before the first frame, then
// takes a few milliseconds.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace engine::render {

// A box of pixels that may hold ink: x0 to x1 and y0 to y1, the ends excluded.
struct InkBox {
    int x0, y0, x1, y1;
};

// `coverage` is width × height bytes, top row first, each one of `levels` (2 to 16) evenly spaced
// shades from 0 to 255, so a multiple of 255 / (levels - 1), and 0 outside every box. None when a
// pixel outside the boxes is not 0.
std::optional<std::vector<unsigned char>> encodeShades(const std::vector<unsigned char>& coverage, int width, int height,
                                                       int levels, const std::vector<InkBox>& boxes);

// The coverage that encodeShades coded, into `out`; false when `coded` is not width × height
// pixels of `levels` shades in these boxes (cut short, or not made by encodeShades with these).
bool decodeShades(const unsigned char* coded, std::size_t size, int width, int height, int levels,
                  const std::vector<InkBox>& boxes, std::vector<unsigned char>& out);

}  // namespace engine::render
