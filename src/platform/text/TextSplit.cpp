/*
 * Both splitters move a start and an end offset through the text and copy each piece into its own
 * string, so the results do not depend on the viewed text staying alive.
 */
#include "platform/text/TextSplit.h"

namespace engine {

std::vector<std::string> splitSegments(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        pieces.emplace_back(text.substr(start, end - start));
        // Skips the separator. After the last piece start is size() or size() + 1, and both end
        // the loop.
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string> splitWords(std::string_view text) {
    constexpr std::string_view kSpaces = " \t\n\r\v\f";
    std::vector<std::string> words;
    size_t start = text.find_first_not_of(kSpaces);
    while (start != std::string_view::npos) {
        size_t end = text.find_first_of(kSpaces, start);
        if (end == std::string_view::npos) end = text.size();
        words.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(kSpaces, end);
    }
    return words;
}

}  // namespace engine
