// UTF-8, read and written the same way everywhere: the talk's typing, text layout, content checks
// and the trace. One policy for bad bytes: a byte that does not begin a well-formed sequence (cut
// short, overlong, an encoded surrogate, past U+10FFFF) reads as U+FFFD and is one byte long.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t code;       // the code point, or kReplacement for a bad byte
    std::size_t length;  // bytes taken: 1 to 4
    bool wellFormed;
};

// The character that starts at byte `at` (which must be inside the text).
Decoded decodeAt(std::string_view text, std::size_t at);

// How many characters the text holds, a bad byte counting as one.
std::size_t codePointCount(std::string_view text);

// Appends the code point's bytes; a surrogate or a value past U+10FFFF appends U+FFFD.
void append(std::string& out, char32_t code);

// The offset of the first bad byte, or none when the whole text is well-formed.
std::optional<std::size_t> firstBadByte(std::string_view text);

// As UTF-16 code units, each bad byte one U+FFFD unit.
std::u16string toUtf16(std::string_view text);

// Back from UTF-16 code units. A surrogate half that stands alone is left out, so a cut between
// the two halves of a pair shows the text before that character.
std::string fromUtf16(std::u16string_view units);

}  // namespace engine::utf8
