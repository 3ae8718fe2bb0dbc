#include "platform/text/Quote.h"

#include "platform/text/Decimal.h"
#include "platform/text/Utf8.h"

namespace engine {

namespace {

void appendByteEscape(std::string& out, unsigned char byte) { out += "\\x" + hexByte(byte); }

bool isControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// Characters that print as nothing or turn the text around: a byte-order mark in the middle of a
// line, zero-width spaces and joiners, the direction marks and overrides, the line separators. Shown
// raw, "\ufeffwaitfor" would read as "waitfor" in a message that says it is unknown.
bool isInvisible(char32_t code) {
    return code == 0xFEFF || (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
           (code >= 0x2060 && code <= 0x2064) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string quoted(std::string_view text, std::size_t maxCharacters) {
    std::string out = "'";
    std::size_t at = 0;
    for (std::size_t characters = 0; at < text.size() && characters < maxCharacters; ++characters) {
        const utf8::Decoded decoded = utf8::decodeAt(text, at);
        const std::string_view bytes = text.substr(at, decoded.length);
        at += decoded.length;
        switch (decoded.code) {
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            case '\\': out += "\\\\"; continue;
            case '\'': out += "\\'"; continue;
            default: break;
        }
        if (!decoded.wellFormed || isControl(decoded.code) || isInvisible(decoded.code))
            for (char byte : bytes) appendByteEscape(out, static_cast<unsigned char>(byte));
        else
            out += bytes;
    }
    out += "'";
    if (at < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace engine
