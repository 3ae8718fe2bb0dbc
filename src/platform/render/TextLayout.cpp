/*
 * Turns styled runs into positioned glyph quads in three passes: all runs are decoded into one
 * flat character list, that list is cut into index ranges that become lines, and a pen then walks
 * along each line. As the runs are joined before the cutting, a line can mix faces and colours,
 * and a word can span two runs. The quads are added to the caller's list, which is not cleared
 * here.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

#include "platform/render/FontAtlas.h"
#include "platform/text/Utf8.h"

namespace engine::render {

namespace {

struct Char {
    char32_t code;  // '\n', or a code point the atlas holds
    const font::Face* face;
    glm::vec4 color;
    float advance = 0.0f;  // screen pixels
};

// Decodes UTF-8; bad bytes and code points outside the atlas come out as '?'.
void decode(const std::string& text, const font::Face* face, glm::vec4 color, std::vector<Char>& out) {
    for (size_t i = 0; i < text.size();) {
        const utf8::Decoded decoded = utf8::decodeAt(text, i);
        i += decoded.length;
        char32_t code = decoded.code;
        if (code == '\t') code = ' ';
        // Layout later indexes the glyph table without a check, so by now each code except '\n'
        // has to be one the atlas holds.
        if (code != '\n' && font::glyphIndex(code) < 0) code = '?';
        out.push_back({code, face, color});
    }
}

struct Line {
    size_t begin, end;  // characters [begin, end), trailing spaces excluded
    float width;
};

}  // namespace

void layoutText(const std::vector<TextRun>& runs, float fontSize, float scale, TextAlignment alignment,
                const Rect& rect, std::vector<GlyphQuad>& out) {
    std::vector<Char> chars;
    for (const TextRun& run : runs) decode(run.text, run.bold ? &font::kBold : &font::kRegular, run.color, chars);
    if (chars.empty() || fontSize <= 0.0f || scale <= 0.0f) return;
    const float pixels = fontSize * scale / font::kBakedPixels;  // screen pixels per baked pixel
    for (Char& c : chars)
        if (c.code != '\n') c.advance = c.face->glyphs[font::glyphIndex(c.code)].advance * pixels;

    // Lines: break at '\n', and before a word that would run past the rectangle's right edge
    // (a word wider than the whole line is broken between characters).
    std::vector<Line> lines;
    size_t begin = 0;
    while (begin <= chars.size()) {
        float width = 0.0f;
        size_t end = begin;
        size_t lastSpace = SIZE_MAX;
        bool hardBreak = false;
        for (; end < chars.size(); ++end) {
            const Char& c = chars[end];
            if (c.code == '\n') {
                hardBreak = true;
                break;
            }
            if (c.code == ' ') lastSpace = end;
            // Spaces may overrun the edge, since they are trimmed from the line's end. `end >
            // begin` admits the first character however narrow the rectangle is, so each pass
            // moves forward and the loop ends.
            if (c.code != ' ' && width + c.advance > rect.width && end > begin) break;
            width += c.advance;
        }
        size_t next = end;
        if (end < chars.size() && !hardBreak) {
            // With advances of 10 and a width of 35, "ab cd" stops at 'c' (40 > 35); `end` goes
            // back to the space at 2 and the next line begins at 3.
            if (lastSpace != SIZE_MAX && lastSpace > begin) end = lastSpace;  // wrap at the last space
            next = end;
            while (next < chars.size() && chars[next].code == ' ') ++next;  // the next line skips spaces
        } else if (hardBreak) {
            next = end + 1;
        }
        size_t visibleEnd = end;
        while (visibleEnd > begin && chars[visibleEnd - 1].code == ' ') --visibleEnd;
        float lineWidth = 0.0f;
        for (size_t k = begin; k < visibleEnd; ++k) lineWidth += chars[k].advance;
        lines.push_back({begin, visibleEnd, lineWidth});
        if (next >= chars.size()) {
            // Text that ends in '\n' gets a last, empty line, which counts towards the block's
            // height.
            if (hardBreak && next == chars.size()) lines.push_back({next, next, 0.0f});
            break;
        }
        begin = next;
    }

    // One face's metrics serve both, so bold and regular runs share a baseline.
    const font::Face& regular = font::kRegular;
    const float ascent = regular.ascent * pixels;
    const float lineHeight = (regular.ascent - regular.descent + regular.lineGap) * pixels;
    const float blockHeight = lineHeight * float(lines.size());
    const glm::vec2 anchor = alignmentPoint(alignment);
    // With a height of 100, a block of 40 and an anchor of 0.5, the top is 70 above rect.y,
    // leaving 30 on either side. A taller block makes the slack negative and overhangs.
    const float top = rect.y + blockHeight + anchor.y * (rect.height - blockHeight);
    const float atlasWidth = float(font::kAtlasWidth), atlasHeight = float(font::kAtlasHeight);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float pen = rect.x + anchor.x * (rect.width - line.width);
        const float baseline = top - ascent - float(l) * lineHeight;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Char& c = chars[k];
            const font::Glyph& g = c.face->glyphs[font::glyphIndex(c.code)];
            if (g.x1 > g.x0 && g.y1 > g.y0 && c.color.a > 0.0f) {
                // The offsets grow downwards while y points up, so yoff2 gives the lower edge.
                out.push_back({{pen + g.xoff * pixels, baseline - g.yoff2 * pixels},
                               {pen + g.xoff2 * pixels, baseline - g.yoff * pixels},
                               {float(g.x0) / atlasWidth, float(g.y0) / atlasHeight},
                               {float(g.x1) / atlasWidth, float(g.y1) / atlasHeight},
                               c.color});
            }
            pen += c.advance;
        }
    }
}

}  // namespace engine::render
