#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

namespace engine::utf8 {
namespace {

struct BadByteCase {
    const char* what;
    std::string text;
    std::optional<std::size_t> firstBad;
    std::u16string units;  // what the talk types
};

// Every bad sequence reads as one U+FFFD per byte, the bytes after it as themselves.
TEST(Utf8, BadBytesReadAsOneReplacementEach) {
    const std::vector<BadByteCase> cases = {
        {"plain ASCII", "ab", std::nullopt, u"ab"},
        {"two, three and four bytes", "\xC3\xA9\xE5\xA5\xB3\xF0\x9F\x8E\x81", std::nullopt, u"\u00E9\u5973\U0001F381"},
        {"a lone continuation byte", "a\x80" "b", 1, u"a\uFFFDb"},
        {"a sequence cut short at the end", "a\xE5\xA5", 1, u"a\uFFFD\uFFFD"},
        {"a lead byte followed by ASCII", "\xC3" "a", 0, u"\uFFFDa"},
        {"an overlong slash", "\xC0\xAF", 0, u"\uFFFD\uFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80", 0, u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a byte that never leads", "x\xFF", 1, u"x\uFFFD"},
    };
    for (const BadByteCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(firstBadByte(c.text), c.firstBad);
        EXPECT_EQ(toUtf16(c.text), c.units);
    }
}

TEST(Utf8, RoundTripsThroughUtf16AndDropsALoneHalf) {
    const std::string text = "Let\xE2\x80\x99s go \xF0\x9F\x8F\x96!";
    EXPECT_EQ(fromUtf16(toUtf16(text)), text);
    // A cut between the halves of a pair shows the text before that character.
    const std::u16string units = toUtf16("a\xF0\x9F\x8F\x96");
    EXPECT_EQ(fromUtf16(std::u16string_view(units).substr(0, 2)), "a");
}

TEST(Utf8, AppendWritesReplacementForWhatCannotBeEncoded) {
    std::string out;
    append(out, 0x41);
    append(out, 0xD800);
    append(out, 0x110000);
    append(out, 0x1F381);
    EXPECT_EQ(out, "A\xEF\xBF\xBD\xEF\xBF\xBD\xF0\x9F\x8E\x81");
}

}  // namespace
}  // namespace engine::utf8
