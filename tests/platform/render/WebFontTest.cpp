// The phone's font atlas: ASCII alone, in 16 shades, and text laid out in it. A letter beyond
// ASCII must fall back to "?" as any letter the atlas lacks, not be looked up past its glyphs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"

namespace engine::render {
namespace {

std::vector<GlyphQuad> layout(const std::string& text) {
    std::vector<GlyphQuad> quads;
    layoutText({TextRun{text, false, {1.0f, 1.0f, 1.0f, 1.0f}}}, 40.0f, 1.0f, TextAlignment::TopLeft,
               Rect{0.0f, 0.0f, 2000.0f, 200.0f}, quads);
    return quads;
}

TEST(WebFont, HoldsAsciiAloneInSixteenEvenShades) {
    EXPECT_EQ(font::kLastCodePoint, U'~');
    EXPECT_EQ(font::glyphIndex(U'~'), 126 - 32);
    for (char32_t beyond : {U'\u00a0', U'\u00e9', U'\u00ff'}) EXPECT_EQ(font::glyphIndex(beyond), -1) << unsigned(beyond);
    const unsigned char* coverage = font::atlasCoverage();
    std::set<int> shades(coverage, coverage + font::kAtlasWidth * font::kAtlasHeight);
    EXPECT_LE(shades.size(), 16u);
    for (int shade : shades) EXPECT_EQ(shade % 17, 0) << shade;
    EXPECT_TRUE(shades.count(0) && shades.count(255)) << "edges fade from empty to full";
}

TEST(WebFont, LettersBeyondAsciiAreDrawnAsQuestionMarks) {
    const auto accented = layout("caf\xc3\xa9 \xc3\xbf"), asked = layout("caf? ?");
    ASSERT_EQ(accented.size(), asked.size());
    for (size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(accented[i].min, asked[i].min) << i;
        EXPECT_EQ(accented[i].max, asked[i].max) << i;
        EXPECT_EQ(accented[i].uvMin, asked[i].uvMin) << i;
    }
}

}  // namespace
}  // namespace engine::render
