// Cutting short text into pieces without streams: the paths of names in content and replays
// ("Box/Guides") and the words of a replay line. Streams would bring the whole locale machinery
// into the phone's download for this alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The pieces of `text` between `separator`s, as reading it line by line with the separator as the
// line end would give them: empty pieces between two separators are kept, but a separator at the
// very end starts no empty piece, and empty text has no pieces ("a//b/" gives "a", "", "b").
std::vector<std::string> splitSegments(std::string_view text, char separator);

// The words of `text`: runs of characters other than space, tab, newline, carriage return,
// vertical tab and form feed.
std::vector<std::string> splitWords(std::string_view text);

}  // namespace engine
