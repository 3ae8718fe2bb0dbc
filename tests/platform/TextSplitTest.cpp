// The stream-free splits must cut paths and replay lines exactly as the streams they replaced did,
// or a path that named an object (or a replay line that read) would change its meaning.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/text/TextSplit.h"

namespace {

std::vector<std::string> byGetline(const std::string& text, char separator) {
    std::istringstream stream(text);
    std::vector<std::string> pieces;
    for (std::string piece; std::getline(stream, piece, separator);) pieces.push_back(piece);
    return pieces;
}

std::vector<std::string> byExtraction(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

}  // namespace

TEST(TextSplit, SegmentsAreCutAsLineReadingCutsThem) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {}},
        {"Box", {"Box"}},
        {"Box/Guides", {"Box", "Guides"}},
        {"Box/", {"Box"}},              // a trailing separator starts no empty piece
        {"/", {""}},
        {"//", {"", ""}},
        {"/Box", {"", "Box"}},
        {"a//b/", {"a", "", "b"}},
        {"a/b//", {"a", "b", ""}},
        {std::string("a\0b/c", 5), {std::string("a\0b", 3), "c"}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(engine::splitSegments(text, '/'), expected) << "'" << text << "'";
        EXPECT_EQ(engine::splitSegments(text, '/'), byGetline(text, '/')) << "'" << text << "'";
    }
}

TEST(TextSplit, WordsAreCutAsStreamExtractionCutsThem) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {}},
        {" \t\r\n\v\f", {}},
        {"wait 3", {"wait", "3"}},
        {"  touch\tdown 1\v2\f3\r", {"touch", "down", "1", "2", "3"}},
        {"press\xc2\xa0x", {"press\xc2\xa0x"}},  // a no-break space is not a space to a replay line
        {std::string("a\0b c", 5), {std::string("a\0b", 3), "c"}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(engine::splitWords(text), expected) << "'" << text << "'";
        EXPECT_EQ(engine::splitWords(text), byExtraction(text)) << "'" << text << "'";
    }
}
