// The font check that runs before stb_truetype bakes a font: the shipped font passes, and each way
// of cutting or corrupting it is named instead of being read past the end of the buffer.
#include "tools/fontbake/FontCheck.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Font = std::vector<unsigned char>;

// Reads the file again on each call, so a case can corrupt its copy without touching the next
// one's. A file that cannot be opened gives an empty vector and no error here; the size check in
// TheBakedFontIsWhole is what notices.
Font shippedFont() {
    std::ifstream in(BAKED_FONT, std::ios::binary);
    return Font(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The two ranges give 95 + 96 = 191 codepoints. 127 to 159 are left out because they are control
// codes with nothing to draw.
std::vector<int> bakedCharacters() {
    std::vector<int> codepoints;
    for (int c = 32; c <= 126; ++c) codepoints.push_back(c);
    for (int c = 160; c <= 255; ++c) codepoints.push_back(c);
    return codepoints;
}

// TrueType stores numbers high byte first, so bytes 01 02 read as 0x0102 on any machine. There is
// no bounds check: the caller must keep at + 1 inside the font.
uint32_t u16(const Font& f, size_t at) { return uint32_t(f[at]) << 8 | f[at + 1]; }
uint32_t u32(const Font& f, size_t at) { return u16(f, at) << 16 | u16(f, at + 2); }
// Only the low 16 bits are kept; put32 relies on that to store a number as two halves.
void put16(Font& f, size_t at, uint32_t v) {
    f[at] = uint8_t(v >> 8);
    f[at + 1] = uint8_t(v);
}
void put32(Font& f, size_t at, uint32_t v) {
    put16(f, at, v >> 16);
    put16(f, at + 2, v & 0xFFFF);
}

// Where a table starts in the file.
size_t tableAt(const Font& f, const char* name) {
    // The table count stands at byte 4 and the 16-byte records start at byte 12. A record holds a
    // four-letter tag, a checksum, the table's offset at +8 and its length at +12.
    for (uint32_t i = 0; i < u16(f, 4); ++i) {
        size_t record = 12 + i * 16;
        if (std::string(reinterpret_cast<const char*>(&f[record]), 4) == name) return u32(f, record + 8);
    }
    // ADD_FAILURE does not stop the test, so the caller goes on with offset 0. The case loop
    // checks for this after each corruption.
    ADD_FAILURE() << "the font has no " << name << " table";
    return 0;
}

// The file offset of a glyph's outline, and its number, for the first glyph of the kind asked for.
struct GlyphAt {
    uint32_t glyph;
    size_t offset;
};
GlyphAt firstGlyph(const Font& f, bool composite) {
    size_t loca = tableAt(f, "loca"), glyf = tableAt(f, "glyf");
    // 1 means the loca table holds 32-bit offsets. Otherwise it holds 16-bit ones.
    bool longLocations = u16(f, tableAt(f, "head") + 50) == 1;
    uint32_t glyphs = u16(f, tableAt(f, "maxp") + 4);
    for (uint32_t g = 0; g < glyphs; ++g) {
        // Short offsets are stored halved, so a stored 50 means byte 100 of the glyf table.
        size_t begin = longLocations ? u32(f, loca + g * 4) : u16(f, loca + g * 2) * 2;
        // The loca table has one entry more than there are glyphs, so the last glyph also has an
        // end to read.
        size_t end = longLocations ? u32(f, loca + g * 4 + 4) : u16(f, loca + g * 2 + 2) * 2;
        // Equal offsets mean a glyph with no outline, such as a space, so there is no header to
        // look at.
        if (begin == end) continue;
        // An outline opens with a signed contour count, and a negative one marks a composite.
        // Without the cast, 0xFFFF would read as 65535 instead of -1.
        bool isComposite = int16_t(u16(f, glyf + begin)) < 0;
        if (isComposite == composite) return {g, glyf + begin};
    }
    ADD_FAILURE() << "the font has no " << (composite ? "composite" : "simple") << " glyph";
    return {0, 0};
}

TEST(FontCheck, TheBakedFontIsWhole) {
    Font font = shippedFont();
    ASSERT_GT(font.size(), 100000u);
    EXPECT_EQ(fontbake::fontProblem(font, bakedCharacters()), "");
}

TEST(FontCheck, ACutOrCorruptFontIsNamed) {
    struct Case {
        const char* what;
        std::function<void(Font&)> corrupt;
        const char* expected;
    };
    const Case cases[] = {
        {"empty", [](Font& f) { f.clear(); }, "shorter than a font's header"},
        {"cut inside the header", [](Font& f) { f.resize(8); }, "shorter than a font's header"},
        {"cut in half", [](Font& f) { f.resize(f.size() / 2); }, "a table runs past the end of the file"},
        {"not a font", [](Font& f) { put32(f, 0, 0x12345678); }, "not a TrueType font"},
        {"CFF outlines", [](Font& f) { put32(f, 0, 0x4F54544F); }, "CFF outlines; the bake reads TrueType outlines only"},
        {"a table directory longer than the file", [](Font& f) { put16(f, 4, 0xFFFF); },
         "the table directory runs past the end of the file"},
        {"a table placed past the end", [](Font& f) { put32(f, 12 + 8, 0xFFFFFF00); },
         "a table runs past the end of the file"},
        {"no character map", [](Font& f) {
             // Only the tag changes, to "xmap"; the table's bytes and its record's offset stay
             // valid, so the missing name is the sole defect.
             for (uint32_t i = 0; i < u16(f, 4); ++i)
                 if (std::string(reinterpret_cast<const char*>(&f[12 + i * 16]), 4) == "cmap") f[12 + i * 16] = 'x';
         }, "no cmap table"},
        {"more glyphs than locations", [](Font& f) { put16(f, tableAt(f, "maxp") + 4, 0xFFFF); },
         "too short for every glyph"},
        {"an unknown location format", [](Font& f) { put16(f, tableAt(f, "head") + 50, 7); },
         "the head table names no known glyph location format"},
        {"no horizontal metrics", [](Font& f) { put16(f, tableAt(f, "hhea") + 34, 0); },
         "the hhea table's count of metrics is out of range"},
        {"a character map placed past its table", [](Font& f) {
             size_t cmap = tableAt(f, "cmap");
             // The records start 4 bytes into the table, 8 bytes each, with the offset in the
             // second half. Every one is spoiled, so it does not matter which map the check picks.
             for (uint32_t i = 0; i < u16(f, cmap + 2); ++i) put32(f, cmap + 4 + i * 8 + 4, 0x7FFFFFF0);
         }, "a character map runs past the end of the cmap table"},
        {"a glyph location past the glyphs", [](Font& f) {
             size_t loca = tableAt(f, "loca");
             bool longLocations = u16(f, tableAt(f, "head") + 50) == 1;
             // The second entry is both the end of glyph 0 and the start of glyph 1. In the short
             // format 0xFFFF stands for byte 131070.
             if (longLocations) put32(f, loca + 4, 0x7FFFFFF0);
             else put16(f, loca + 2, 0xFFFF);
         }, "a glyph lies past the end of the glyf table"},
        {"an outline claiming more contours than it holds", [](Font& f) {
             // 0x7FFF is the largest count that is still positive; 0x8000 would turn the glyph
             // into a composite and test something else.
             put16(f, firstGlyph(f, false).offset, 0x7FFF);
         }, "its contour"},
        {"an outline claiming more instructions than it holds", [](Font& f) {
             GlyphAt at = firstGlyph(f, false);
             uint32_t contours = u16(f, at.offset);
             // The 10-byte glyph header is followed by one 2-byte end point per contour, then the
             // instruction length. With 2 contours that length is at byte 14.
             put16(f, at.offset + 10 + contours * 2, 0xFFFF);
         }, "cut short"},
        {"a composite glyph made of itself", [](Font& f) {
             GlyphAt at = firstGlyph(f, true);
             // After the 10-byte header come the first component's 2 bytes of flags, then its
             // glyph number at byte 12. Writing the glyph's own number there makes the loop.
             put16(f, at.offset + 12, at.glyph);
         }, "composite glyphs nest too deep (or loop)"},
        {"a composite glyph naming a glyph past the font", [](Font& f) {
             put16(f, firstGlyph(f, true).offset + 12, 0xFFFF);
         }, "a component names a glyph past the font's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Font font = shippedFont();
        c.corrupt(font);
        // If a helper found no table or glyph, the corruption went to a wrong offset and the
        // result would mislead. HasFailure covers the whole test, so a mismatch in one case also
        // ends the loop at the next.
        if (::testing::Test::HasFailure()) return;
        std::string problem = fontbake::fontProblem(font, bakedCharacters());
        EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
    }
}

}  // namespace
