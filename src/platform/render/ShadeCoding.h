// Coverage in a few shades (the phone's font atlas), coded small for the download: each pixel's
// shade is range-coded under odds that adapt, pixel by pixel, to what followed the same four
// neighbours so far (the one to the left and the three above). An atlas's glyph edges repeat, so
// this comes to some three quarters of what gzip makes of the plain bytes.
#pragma once

#include <cstddef>
#include <vector>

namespace engine::render {

// `coverage` is width × height bytes, top row first, each one of `levels` (2 to 16) evenly spaced
// shades from 0 to 255, so a multiple of 255 / (levels - 1).
std::vector<unsigned char> encodeShades(const std::vector<unsigned char>& coverage, int width, int height, int levels);

// The coverage that encodeShades coded, into `out`; false when `coded` is not width × height
// pixels of `levels` shades (cut short, or not made by encodeShades with these).
bool decodeShades(const unsigned char* coded, std::size_t size, int width, int height, int levels,
                  std::vector<unsigned char>& out);

}  // namespace engine::render
