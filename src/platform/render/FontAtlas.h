// The UI font, baked at build time by tools/fontbake from DejaVu Sans (regular and bold) into one
// single-channel atlas. Covers ASCII 32-126 and, up to kLastCodePoint, Latin-1 160-255 (the
// phone's atlas is ASCII only, which is all the content draws); the data is generated code.
#pragma once

#include <cstdint>

namespace engine::render::font {

// One glyph at kBakedPixels: its box in the atlas (pixels, y down), its quad relative to the pen
// on the baseline (pixels, y down) and how far it moves the pen.
struct Glyph {
    std::uint16_t x0, y0, x1, y1;
    float xoff, yoff, xoff2, yoff2;
    float advance;
};

struct Face {
    float ascent;   // above the baseline, pixels at kBakedPixels
    float descent;  // below it, negative
    float lineGap;
    const Glyph* glyphs;  // indexed by glyphIndex()
};

extern const float kBakedPixels;
extern const int kAtlasWidth;
extern const int kAtlasHeight;
extern const char32_t kLastCodePoint;  // 255 with Latin-1, 126 with ASCII alone
// The atlas's coverage, kAtlasWidth × kAtlasHeight bytes, top row first. The phone's is shipped
// coded (ShadeCoding.h) and decoded at the first ask.
const unsigned char* atlasCoverage();
extern const Face kRegular;
extern const Face kBold;

// The glyph of a code point, or -1 when the atlas lacks it.
inline int glyphIndex(char32_t c) {
    if (c >= 32 && c <= 126) return int(c - 32);
    if (c >= 160 && c <= 255 && kLastCodePoint >= 255) return int(c - 160) + (126 - 32 + 1);
    return -1;
}

}  // namespace engine::render::font
