/*
 * Converts between UTF-8 bytes, code points and UTF-16 units. The functions that read UTF-8 all
 * step with decodeAt(), whose length is at least 1 even for a bad byte, so their loops end and
 * agree on where characters begin. In the other direction, fromUtf16() joins surrogate pairs and
 * leaves the encoding to append().
 */
#include "platform/text/Utf8.h"

namespace engine::utf8 {

namespace {

bool isSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

}  // namespace

Decoded decodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t code = 0;
    // The lowest code point that needs this many bytes. E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong.
    char32_t smallest = 0;
    // Continuation bytes (0x80 to 0xBF), 0xC0, 0xC1 and 0xF5 upwards match no branch; length stays
    // 0, which marks them as bad.
    if (lead < 0x80) {
        return {lead, 1, true};
    } else if (lead >= 0xC2 && lead < 0xE0) {
        length = 2, code = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, code = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4, code = lead & 0x07u, smallest = 0x10000;
    }
    bool wellFormed = length > 0 && at + length <= text.size();
    for (std::size_t k = 1; wellFormed && k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0u) != 0x80u) wellFormed = false;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (next & 0x3Fu);
    }
    // No overlong forms, no encoded surrogates, nothing past U+10FFFF.
    if (wellFormed && (code < smallest || isSurrogate(code) || code > 0x10FFFF)) wellFormed = false;
    // Only one byte is consumed, so a good character right after a cut sequence is still found.
    if (!wellFormed) return {kReplacement, 1, false};
    return {code, length, true};
}

std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += decodeAt(text, at).length) ++count;
    return count;
}

void append(std::string& out, char32_t code) {
    if (isSurrogate(code) || code > 0x10FFFF) code = kReplacement;
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::optional<std::size_t> firstBadByte(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = decodeAt(text, at);
        if (!decoded.wellFormed) return at;
        at += decoded.length;
    }
    return std::nullopt;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string units;
    // Enough for any input: one to three bytes become one unit, four bytes become two.
    units.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = decodeAt(text, at);
        at += decoded.length;
        char32_t code = decoded.code;
        if (code < 0x10000) {
            units.push_back(static_cast<char16_t>(code));
        } else {
            code -= 0x10000;
            // U+1F600 less 0x10000 is 0xF600; its upper ten bits give 0xD83D and its lower ten
            // 0xDE00.
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FFu)));
        }
    }
    return units;
}

std::string fromUtf16(std::u16string_view units) {
    std::string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF) {
            // Only the high half is dropped. The unit after it is not skipped, as it may begin a
            // character of its own.
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) continue;
            code = 0x10000 + ((code - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            ++i;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            continue;
        }
        append(text, code);
    }
    return text;
}

}  // namespace engine::utf8
