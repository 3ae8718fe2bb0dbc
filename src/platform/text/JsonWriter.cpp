/*
 * Builds JSON by appending to one string, with two flags in place of a stack of open containers.
 * Keys, values and opening brackets all go through comma() first, which decides from those flags
 * whether a separator is due. The caller keeps the structure right: brackets balanced, and one
 * value after each key.
 */
#include "platform/text/JsonWriter.h"

#include <cmath>

#include "platform/text/Decimal.h"
#include "platform/text/Utf8.h"

namespace engine {

// The name goes in unescaped, so it must hold no quote, backslash or control character.
JsonWriter& JsonWriter::key(const char* name) {
    comma();
    out_ += '"';
    out_ += name;
    out_ += "\":";
    pendingValue_ = true;
    return *this;
}

JsonWriter& JsonWriter::string(const std::string& text) {
    comma();
    out_ += '"';
    for (size_t at = 0; at < text.size();) {
        const utf8::Decoded decoded = utf8::decodeAt(text, at);
        // The escape branches can test this single byte, because a well-formed character whose
        // first byte is below 0x80 is one byte long. Longer characters fall through to the last
        // branch and are copied whole.
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (!decoded.wellFormed) {
            out_ += "\\ufffd";
        } else if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += char(c);
        } else if (c == '\n') {
            out_ += "\\n";
        } else if (c < 0x20) {
            out_ += "\\u00" + hexByte(c);
        } else {
            out_.append(text, at, decoded.length);
        }
        at += decoded.length;
    }
    out_ += '"';
    return *this;
}

JsonWriter& JsonWriter::number(double value) {
    comma();
    if (!std::isfinite(value)) {
        out_ += "null";
        return *this;
    }
    out_ += significantDigits(value, 9);
    return *this;
}

JsonWriter& JsonWriter::floatNumber(float value) {
    comma();
    if (!std::isfinite(value)) {
        out_ += "null";
        return *this;
    }
    // Whole numbers as they are ("1080", not "1.08e+03"); floats hold them exactly up to 2^24, and
    // nine digits write every one of them in full.
    if (value == std::trunc(value) && std::fabs(value) < 16777216.0f) {
        out_ += significantDigits(double(value), 9);
        return *this;
    }
    out_ += shortestDigits(value);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    comma();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    comma();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::open(char bracket) {
    comma();
    out_ += bracket;
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
    out_ += bracket;
    // The closed container counts as an item of its parent, so what follows gets a comma. This
    // also clears the flag an empty container leaves set, as in [[],1].
    first_ = false;
    return *this;
}

void JsonWriter::comma() {
    // A value right after its key takes no comma. For {"a":1,"b":2}, open() sets first_, the key a
    // clears it, 1 uses up pendingValue_, and the key b writes the comma.
    if (pendingValue_) {
        pendingValue_ = false;
        return;
    }
    if (!first_) out_ += ',';
    first_ = false;
}

}  // namespace engine
