// Labels laid out in the baked font: wrapping, line breaks, alignment, and text the atlas lacks.
// Capital letters sit on the baseline, so the quads of one line of them have about the same min.y.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/TextLayout.h"

namespace engine::render {
namespace {

constexpr glm::vec4 kInk{0.1f, 0.1f, 0.1f, 1.0f};

std::vector<GlyphQuad> layout(const std::string& text, const Rect& rect, TextAlignment alignment = TextAlignment::TopLeft,
                              float fontSize = 40.0f, float scale = 1.0f) {
    std::vector<GlyphQuad> quads;
    layoutText({TextRun{text, false, kInk}}, fontSize, scale, alignment, rect, quads);
    return quads;
}

// The quads of each line of capitals, top line first, each line in its order of layout.
std::vector<std::vector<GlyphQuad>> lines(const std::vector<GlyphQuad>& quads) {
    constexpr float kSameLine = 5.0f;  // pixels; lines at 40 px are far more apart
    std::vector<std::vector<GlyphQuad>> out;
    for (const GlyphQuad& q : quads) {
        auto line = std::find_if(out.begin(), out.end(),
                                 [&](const auto& l) { return std::abs(l.front().min.y - q.min.y) < kSameLine; });
        if (line == out.end()) out.push_back({q});
        else line->push_back(q);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.front().min.y > b.front().min.y; });
    return out;
}

float left(const std::vector<GlyphQuad>& line) {
    return std::min_element(line.begin(), line.end(), [](auto& a, auto& b) { return a.min.x < b.min.x; })->min.x;
}
float right(const std::vector<GlyphQuad>& line) {
    return std::max_element(line.begin(), line.end(), [](auto& a, auto& b) { return a.max.x < b.max.x; })->max.x;
}

TEST(TextLayout, WrapsWordsInsideTheRectangleAndKeepsEveryLetter) {
    // A label just too narrow for "PACK THE BEACH BALL": it wraps after "BEACH", not inside "BALL".
    const Rect wide{100.0f, 100.0f, 5000.0f, 400.0f};
    const auto fits = layout("PACK THE BEACH", wide), tooLong = layout("PACK THE BEACH BALL", wide);
    const float width = 0.5f * ((right(fits) - left(fits)) + (right(tooLong) - left(tooLong)));
    const Rect rect{100.0f, 100.0f, width, 400.0f};
    const std::string text = "PACK THE BEACH BALL AND THE HAT";
    const auto quads = layout(text, rect);
    EXPECT_EQ(quads.size(), size_t(std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; })));
    const auto rows = lines(quads);
    ASSERT_GT(rows.size(), 1u) << "a sentence wider than its label wraps";
    for (const auto& row : rows) {
        EXPECT_GE(left(row), rect.x - 1.0f);
        EXPECT_LE(right(row), rect.x + rect.width + 1.0f);
    }
    ASSERT_EQ(rows.front().size(), fits.size());
    for (size_t i = 0; i < fits.size(); ++i) EXPECT_EQ(rows.front()[i].uvMin, fits[i].uvMin) << i;
}

TEST(TextLayout, AWordWiderThanTheLineBreaksBetweenLetters) {
    const Rect rect{0.0f, 0.0f, 90.0f, 500.0f};
    const auto rows = lines(layout("SUNGLASSES", rect));
    ASSERT_GT(rows.size(), 1u);
    size_t letters = 0;
    for (const auto& row : rows) {
        EXPECT_LE(right(row), rect.width + 1.0f);
        letters += row.size();
    }
    EXPECT_EQ(letters, 10u);
}

TEST(TextLayout, ANewlineStartsALineAtTheLeftEdge) {
    const Rect rect{20.0f, 0.0f, 1000.0f, 500.0f};
    const auto rows = lines(layout("HI\nHO\n", rect));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(left(rows[0]), left(rows[1]), 0.5f);
    EXPECT_GT(rows[0].front().min.y, rows[1].front().min.y + 20.0f) << "the second line sits lower";
}

TEST(TextLayout, AlignmentPlacesTheBlockInItsRectangle) {
    const Rect rect{100.0f, 200.0f, 600.0f, 300.0f};
    struct Case {
        TextAlignment alignment;
        float across;  // 0 left, 0.5 centred, 1 right
        float up;      // 0 bottom, 0.5 middle, 1 top
    };
    for (const Case& c : {Case{TextAlignment::TopLeft, 0.0f, 1.0f}, Case{TextAlignment::Center, 0.5f, 0.5f},
                          Case{TextAlignment::BottomRight, 1.0f, 0.0f}}) {
        SCOPED_TRACE(int(c.alignment));
        const auto quads = layout("HOW FULL", rect, c.alignment);
        ASSERT_FALSE(quads.empty());
        const float lineWidth = right(quads) - left(quads);
        const float expectedLeft = rect.x + c.across * (rect.width - lineWidth);
        EXPECT_NEAR(left(quads), expectedLeft, 4.0f);
        const float bottom = quads.front().min.y, top = quads.front().max.y;
        // The glyphs sit within the line's box; the line's box within the rectangle, where the alignment says.
        EXPECT_GE(bottom, rect.y - 1.0f);
        EXPECT_LE(top, rect.y + rect.height + 1.0f);
        const float middle = 0.5f * (bottom + top);
        const float expectedMiddle = rect.y + c.up * rect.height;
        EXPECT_NEAR(middle, expectedMiddle, 40.0f);
    }
}

TEST(TextLayout, TextTheAtlasLacksShowsAQuestionMark) {
    const Rect rect{0.0f, 0.0f, 1000.0f, 200.0f};
    const auto question = layout("?", rect);
    ASSERT_EQ(question.size(), 1u);
    const auto letterA = layout("A", rect);
    // A stray byte, and a character far outside Latin-1: the letters around it stay as they are.
    for (const std::string& bad : {std::string("\xff"), std::string("\xe4\xb8\xad")}) {
        const auto quads = layout("A" + bad + "A", rect);
        ASSERT_EQ(quads.size(), 3u) << "one mark for one bad character";
        EXPECT_EQ(quads[0].uvMin, letterA[0].uvMin);
        EXPECT_EQ(quads[1].uvMin, question[0].uvMin);
        EXPECT_EQ(quads[2].uvMin, letterA[0].uvMin);
    }
    const auto accented = layout("\xc3\xa9", rect);  // é is in the atlas
    ASSERT_EQ(accented.size(), 1u);
    EXPECT_NE(accented[0].uvMin, question[0].uvMin);
}

TEST(TextLayout, RunsKeepTheirColourAndBoldUsesItsOwnGlyphs) {
    const Rect rect{0.0f, 0.0f, 1000.0f, 200.0f};
    const glm::vec4 pink{0.9f, 0.3f, 0.5f, 1.0f};
    std::vector<GlyphQuad> quads;
    layoutText({TextRun{"A", false, kInk}, TextRun{"A", true, pink}}, 40.0f, 1.0f, TextAlignment::TopLeft, rect, quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].color, kInk);
    EXPECT_EQ(quads[1].color, pink);
    EXPECT_NE(quads[0].uvMin, quads[1].uvMin);
    EXPECT_GT(quads[1].min.x, quads[0].min.x);
}

TEST(TextLayout, NothingToDrawGivesNoQuads) {
    const Rect rect{0.0f, 0.0f, 1000.0f, 200.0f};
    EXPECT_TRUE(layout("", rect).empty());
    EXPECT_TRUE(layout("   \n ", rect).empty());
    EXPECT_TRUE(layout("HI", rect, TextAlignment::TopLeft, 0.0f).empty());
    EXPECT_TRUE(layout("HI", rect, TextAlignment::TopLeft, 40.0f, 0.0f).empty());
}

}  // namespace
}  // namespace engine::render
