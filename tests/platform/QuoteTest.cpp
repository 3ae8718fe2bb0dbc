// Echoing text from a file in a message: quoted, escaped so that it reads back as the same bytes,
// cut when long.
#include <gtest/gtest.h>

#include "platform/text/Quote.h"

namespace {

TEST(QuoteTest, ControlCharactersAndBadBytesAreEscapedAndLongTextIsCut) {
    struct Case {
        std::string text;
        size_t maxCharacters;
        std::string shown;
    } cases[] = {
        {"Btn_GameStart(Clone)", 64, "'Btn_GameStart(Clone)'"},
        {"", 64, "''"},
        {"女朋友开心", 64, "'女朋友开心'"},                     // text that is fine stays as it is
        {std::string("a\0b", 3), 64, "'a\\x00b'"},               // a NUL does not end the message
        {"\x1b[2J\x7f", 64, "'\\x1b[2J\\x7f'"},                  // nor does an ESC sequence reach the terminal
        {"\xc2\x9b" "31m", 64, "'\\xc2\\x9b31m'"},               // the one-character CSI of C1
        {"tab\there\r\nend", 64, "'tab\\there\\r\\nend'"},
        {"it's a \\", 64, "'it\\'s a \\\\'"},
        {"\xff\xc3(\xed\xa0\x80", 64, "'\\xff\\xc3(\\xed\\xa0\\x80'"},  // not UTF-8, a cut sequence, a surrogate
        {"\xef\xbb\xbf" "waitfor", 64, "'\\xef\\xbb\\xbfwaitfor'"},  // a byte-order mark is no longer invisible
        {"a\xe2\x80\x8b" "b\xe2\x80\xae" "c", 64, "'a\\xe2\\x80\\x8bb\\xe2\\x80\\xaec'"},  // a zero-width space, a right-to-left override
        {"abcdef", 6, "'abcdef'"},
        {"abcdefg", 6, "'abcdef'... (7 bytes)"},
        {"女朋友开心", 2, "'女朋'... (15 bytes)"},                // cut between characters, not inside one
    };
    for (const auto& c : cases) EXPECT_EQ(engine::quoted(c.text, c.maxCharacters), c.shown) << c.text;
}

}  // namespace
