// Recursive-descent JSON reader (RFC 8259) that records the position of every value.
#include "platform/text/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/text/Decimal.h"
#include "platform/text/Utf8.h"

namespace engine {

// Scans the members in file order. Names are unique because parseObject refuses a second one, so
// the first match is the only one. A value that is no object has no members and gives nullptr. The
// pointer goes into this value's own vector, so it lasts only as long as that vector is left
// alone.
const Json* Json::find(std::string_view key) const {
    for (const auto& [name, value] : members_)
        if (name == key) return &value;
    return nullptr;
}

// An index must be plain decimal digits that from_chars reads to the end of the segment: "3" gives
// the fourth item, while "", "-1", "3x" and a number too large for size_t give nullptr, as does an
// index past the last item.
const Json* Json::memberOrItem(const std::string& segment) const {
    if (isObject()) return find(segment);
    if (!isArray()) return nullptr;
    size_t index = 0;
    auto [end, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), index);
    bool whole = ec == std::errc() && end == segment.data() + segment.size();
    return whole && index < items_.size() ? &items_[index] : nullptr;
}

// Walks the text once from front to back. A parse method starts with at_ on the first character of
// its piece and, on success, leaves it just past the last. False means that error is filled in,
// and callers return at once without reading further. The position and the value count are not
// reset, so one parser serves one document; the text is only viewed and must outlive it.
class JsonParser {
public:
    explicit JsonParser(std::string_view text) : text_(text) {}

    bool parseDocument(Json& out) {
        if (!skipByteOrderMark()) return false;
        skipSpace();
        if (!parseValue(out, 0)) return false;
        skipSpace();
        if (at_ != text_.size()) return fail("unexpected text after the document");
        return true;
    }

    JsonError error;

private:
    // Deep nesting is refused rather than allowed to exhaust the stack, and a document of too
    // many values rather than allowed to take a hundred times its size in memory.
    static constexpr int kMaxDepth = 200;
    static constexpr size_t kMaxValues = 250000;

    // Counted over the whole document, with arrays and objects counting as values beside what they
    // hold; member names do not count.
    size_t values_ = 0;

    std::string_view text_;
    size_t at_ = 0;
    TextPosition here_;

    // Reports the position reached so far. A caller that must point further back overwrites
    // error.position afterwards.
    bool fail(std::string message) {
        error = {here_, std::move(message)};
        return false;
    }
    bool atEnd() const { return at_ >= text_.size(); }
    // The zero character stands for the end, but the text may hold a real zero byte too; where the
    // difference matters, atEnd() decides.
    char peek() const { return atEnd() ? '\0' : text_[at_]; }
    // Must not be called at the end of the text. Line and column stay right only because reading
    // moves at_ through here, one byte at a time.
    void advance() {
        if (text_[at_] == '\n') {
            ++here_.line;
            here_.column = 1;
        } else {
            ++here_.column;
        }
        ++at_;
    }
    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) advance();
    }
    bool expect(char c) {
        if (peek() != c) return fail(std::string("expected '") + c + "'");
        advance();
        return true;
    }
    // Nothing is consumed on a mismatch, so the error points at the word's first letter. What
    // follows the word is left to the caller: in "truex" the x fails there.
    bool literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return fail("invalid literal");
        for (size_t i = 0; i < word.size(); ++i) advance();
        return true;
    }

    // A UTF-8 byte order mark is allowed and skipped; UTF-16 (with a mark, or an ASCII character
    // paired with a zero byte) is named, since the reader would otherwise see garbage.
    bool skipByteOrderMark() {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
            // Set directly, without advance(), so that the first character after the mark still
            // counts as column 1.
            at_ = 3;
            return true;
        }
        bool utf16Mark = text_.substr(0, 2) == "\xFF\xFE" || text_.substr(0, 2) == "\xFE\xFF";
        bool zeroByte = text_.substr(0, 2).find('\0') != std::string_view::npos;
        if (utf16Mark || zeroByte) return fail("not UTF-8: the file looks like UTF-16; save it as UTF-8");
        return true;
    }

    bool parseValue(Json& out, int depth) {
        // The document's own value has depth 0, so 201 arrays inside one another are read if the
        // innermost is empty; a value inside that one has depth 201 and is refused.
        if (depth > kMaxDepth) return fail("nesting too deep");
        if (++values_ > kMaxValues) return fail("more than " + std::to_string(kMaxValues) + " values in one file");
        out.position_ = here_;
        switch (peek()) {
            case '{': return parseObject(out, depth);
            case '[': return parseArray(out, depth);
            case '"': out.kind_ = Json::Kind::String; return parseString(out.string_);
            case 't': out.kind_ = Json::Kind::Bool; out.boolean_ = true; return literal("true");
            case 'f': out.kind_ = Json::Kind::Bool; out.boolean_ = false; return literal("false");
            case 'n': out.kind_ = Json::Kind::Null; return literal("null");
            case '\0':
                if (atEnd()) return fail("unexpected end of file");
                return fail("unexpected character");
            default: return parseNumber(out);
        }
    }

    bool parseObject(Json& out, int depth) {
        out.kind_ = Json::Kind::Object;
        advance();
        skipSpace();
        if (peek() == '}') {
            advance();
            return true;
        }
        for (;;) {
            skipSpace();
            if (peek() != '"') return fail("expected a member name in quotes");
            // Kept because here_ is past the name by the time a duplicate is found.
            TextPosition keyAt = here_;
            std::string key;
            if (!parseString(key)) return false;
            if (out.find(key)) {
                fail("duplicate member \"" + key + "\"");
                error.position = keyAt;
                return false;
            }
            skipSpace();
            if (!expect(':')) return false;
            skipSpace();
            Json value;
            if (!parseValue(value, depth + 1)) return false;
            out.members_.emplace_back(std::move(key), std::move(value));
            skipSpace();
            if (peek() == ',') {
                advance();
                // The loop then insists on another name, so a comma before the closing brace is an
                // error.
                continue;
            }
            if (peek() == '}') {
                advance();
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }

    bool parseArray(Json& out, int depth) {
        out.kind_ = Json::Kind::Array;
        advance();
        skipSpace();
        if (peek() == ']') {
            advance();
            return true;
        }
        for (;;) {
            skipSpace();
            Json value;
            if (!parseValue(value, depth + 1)) return false;
            out.items_.push_back(std::move(value));
            skipSpace();
            if (peek() == ',') {
                advance();
                // After a comma a value must follow: in "[1,]" the bracket goes to parseValue,
                // which takes it for a number and fails.
                continue;
            }
            if (peek() == ']') {
                advance();
                return true;
            }
            return fail("expected ',' or ']'");
        }
    }

    // Takes exactly four digits, the highest first: "00e9" gives 14 * 16 + 9 = 233. At the end of
    // the text peek() yields no hex digit, so this fails before advancing too far.
    bool parseHex4(uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            char c = peek();
            int digit = c >= '0' && c <= '9' ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
            if (digit < 0) return fail("bad \\u escape");
            value = value * 16 + uint32_t(digit);
            advance();
        }
        return true;
    }

    // Called with the backslash already consumed and at least one character left, which the
    // unconditional advance() needs.
    bool parseEscape(std::string& out) {
        char c = peek();
        advance();
        switch (c) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': {
                uint32_t cp;
                if (!parseHex4(cp)) return false;
                if (cp >= 0xD800 && cp < 0xDC00) {
                    uint32_t low;
                    if (peek() != '\\') return fail("unpaired surrogate");
                    advance();
                    if (peek() != 'u') return fail("unpaired surrogate");
                    advance();
                    if (!parseHex4(low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF) return fail("unpaired surrogate");
                    // Each half carries ten bits, the first one the upper ten: for D83D DE00, 0x3D
                    // << 10 is 0xF400, plus 0x200 and 0x10000 gives 0x1F600.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return fail("unpaired surrogate");
                }
                utf8::append(out, cp);
                return true;
            }
            default: return fail("bad escape");
        }
    }

    // Appends to `out` without clearing it, so callers pass an empty string. After a failure it
    // may hold the part read so far.
    bool parseString(std::string& out) {
        advance();  // opening quote
        for (;;) {
            if (atEnd()) return fail("unterminated string");
            char c = peek();
            if (c == '"') {
                advance();
                return true;
            }
            // The cast matters where char is signed: bytes from 0x80 up would be negative there
            // and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in string");
            if (static_cast<unsigned char>(c) >= 0x80) {
                if (!takeUtf8Character(out)) return false;
                continue;
            }
            advance();
            if (c == '\\') {
                if (atEnd()) return fail("unterminated string");
                if (!parseEscape(out)) return false;
            } else {
                out += c;
            }
        }
    }

    // Names and texts reach the screen and the trace, so a string must be well-formed UTF-8.
    bool takeUtf8Character(std::string& out) {
        utf8::Decoded decoded = utf8::decodeAt(text_, at_);
        if (!decoded.wellFormed) {
            const std::string byte = "0x" + hexByte(static_cast<unsigned char>(peek()), true);
            return fail("not UTF-8: the byte " + byte + " does not begin a well-formed character");
        }
        out.append(text_.substr(at_, decoded.length));
        for (size_t i = 0; i < decoded.length; ++i) advance();
        return true;
    }

    // Checks JSON's stricter grammar first and converts afterwards, since readDouble would also
    // take "+1", ".5" or "1.".
    bool parseNumber(Json& out) {
        size_t start = at_;
        TextPosition startsAt = here_;
        auto digits = [&] {
            size_t n = 0;
            while (peek() >= '0' && peek() <= '9') {
                advance();
                ++n;
            }
            return n;
        };
        if (peek() == '-') advance();
        // A leading zero stands alone: in "012" the number ends after the 0, and the caller fails
        // on the 1.
        if (peek() == '0') {
            advance();
        } else if (digits() == 0) {
            // A minus sign has been passed by now, so "-Infinity" gets the clearer message too.
            const std::string_view rest = text_.substr(at_);
            if (rest.rfind("NaN", 0) == 0 || rest.rfind("Infinity", 0) == 0)
                return fail("not a number: JSON numbers are finite, and NaN and Infinity are none");
            return fail("unexpected character");
        }
        if (peek() == '.') {
            advance();
            if (digits() == 0) return fail("expected digits after '.'");
        }
        if (peek() == 'e' || peek() == 'E') {
            advance();
            if (peek() == '+' || peek() == '-') advance();
            if (digits() == 0) return fail("expected digits in the exponent");
        }
        out.kind_ = Json::Kind::Number;
        const std::string_view written = text_.substr(start, at_ - start);
        out.number_ = *readDouble(written);  // a JSON number is a decimal number
        // 1e400 reads as an infinity and is refused, whereas 1e-400 reads as zero and is accepted.
        if (std::isinf(out.number_)) {
            fail("number out of range");
            error.position = startsAt;
            return false;
        }
        return true;
    }
};

// `error` is written only on failure; after a success it keeps whatever the caller had in it.
std::optional<Json> parseJson(std::string_view text, JsonError& error) {
    JsonParser parser(text);
    Json document;
    if (!parser.parseDocument(document)) {
        error = parser.error;
        return std::nullopt;
    }
    return document;
}

}  // namespace engine
