#include "platform/text/JsonWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/text/Utf8.h"

namespace engine {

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
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (!decoded.wellFormed) {
            out_ += "\\ufffd";
        } else if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += char(c);
        } else if (c == '\n') {
            out_ += "\\n";
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out_ += escaped;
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
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    out_ += text;
    return *this;
}

JsonWriter& JsonWriter::floatNumber(float value) {
    comma();
    if (!std::isfinite(value)) {
        out_ += "null";
        return *this;
    }
    char text[32];
    // Whole numbers as they are ("1080", not "1.08e+03"); floats hold them exactly up to 2^24.
    if (value == std::trunc(value) && std::fabs(value) < 16777216.0f) {
        std::snprintf(text, sizeof text, "%.0f", double(value));
        out_ += text;
        return *this;
    }
    // Nine significant digits always read back as the same float; fewer often do.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    out_ += text;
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
    first_ = false;
    return *this;
}

void JsonWriter::comma() {
    if (pendingValue_) {
        pendingValue_ = false;
        return;
    }
    if (!first_) out_ += ',';
    first_ = false;
}

}  // namespace engine
