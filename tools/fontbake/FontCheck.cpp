/*
 * Checks that the parts of a TrueType font the bake reads lie inside the file and agree with one
 * another, giving the first problem as text or an empty string when none is found.
 * FontChecker::run goes from the table directory to the metrics, the glyph locations, the
 * character map and finally the outlines. The order matters: each stage stores tables, counts or
 * offsets that later ones use without testing them again. Spans are views into the caller's bytes,
 * so nothing is copied and the font must outlive the check.
 */
#include "tools/fontbake/FontCheck.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>

namespace fontbake {

namespace {

// A byte range of the font: reads past its end are caught rather than made.
struct Span {
    const unsigned char* data = nullptr;
    uint64_t size = 0;

    // Comparing with size - at avoids the sum at + length, which could wrap; testing `at` first
    // keeps the subtraction from wrapping too. In 100 bytes, 4 bytes at 96 fit and 5 do not.
    bool has(uint64_t at, uint64_t length) const { return at <= size && length <= size - at; }
    // Font numbers are big-endian, so bytes 1 and 2 read as 258. These readers and sub() test no
    // bounds themselves: the range must have been established with has() or by an earlier stage.
    uint16_t u16(uint64_t at) const { return uint16_t(data[at] << 8 | data[at + 1]); }
    int16_t s16(uint64_t at) const { return int16_t(u16(at)); }
    uint32_t u32(uint64_t at) const { return uint32_t(u16(at)) << 16 | u16(at + 2); }
    Span sub(uint64_t at, uint64_t length) const { return {data + at, length}; }
};

// Packs four characters in the byte order u32() reads, so a tag in the file compares directly as a
// number: "head" is 0x68656164.
constexpr uint32_t tag(const char* name) {
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
           uint32_t(uint8_t(name[3]));
}

// The deepest nesting of composite glyphs allowed; stb_truetype follows them by recursion.
constexpr int kMaxCompositeDepth = 8;

class FontChecker {
public:
    explicit FontChecker(Span font) : font_(font) {}

    // The steps return an empty string for success, and the first other text ends the run.
    std::string run(const std::vector<int>& codepoints) {
        if (!font_.has(0, 12)) return "shorter than a font's header";
        uint32_t version = font_.u32(0);
        if (version == tag("OTTO")) return "CFF outlines; the bake reads TrueType outlines only";
        if (version != 0x00010000 && version != tag("true")) return "not a TrueType font";
        if (std::string why = readDirectory(); !why.empty()) return why;
        for (const char* name : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
            if (!tables_.count(tag(name))) return std::string("no ") + name + " table";
        if (std::string why = readMetrics(); !why.empty()) return why;
        if (std::string why = readLocations(); !why.empty()) return why;
        if (std::string why = readCharacterMap(); !why.empty()) return why;
        // A character missing from the map gets glyph 0, which passes here; only a glyph number
        // outside the font is refused.
        for (int c : codepoints)
            if (glyphFor(uint32_t(c)) >= numGlyphs_)
                return "the character map gives U+" + hex(c) + " a glyph past the font's " + std::to_string(numGlyphs_);
        // Outlines are checked for the whole font, so a damaged glyph is reported even if none of
        // the requested characters uses it.
        for (uint32_t glyph = 0; glyph < numGlyphs_; ++glyph)
            if (std::string why = checkGlyph(glyph, 0); !why.empty()) return "glyph " + std::to_string(glyph) + ": " + why;
        return "";
    }

private:
    static std::string hex(int c) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%04X", unsigned(c));
        return buffer;
    }

    std::string readDirectory() {
        uint16_t count = font_.u16(4);
        if (!font_.has(12, uint64_t(count) * 16)) return "the table directory runs past the end of the file";
        for (uint16_t i = 0; i < count; ++i) {
            // A directory record is 16 bytes after the 12-byte header: tag at 0, offset at 8,
            // length at 12. The third record therefore starts at byte 44.
            uint64_t record = 12 + uint64_t(i) * 16;
            uint32_t offset = font_.u32(record + 8), length = font_.u32(record + 12);
            if (!font_.has(offset, length)) return "a table runs past the end of the file";
            tables_[font_.u32(record)] = font_.sub(offset, length);
        }
        return "";
    }
    // at() throws for an absent tag, so this is for the names run() has already found in the
    // directory.
    Span table(const char* name) const { return tables_.at(tag(name)); }

    std::string readMetrics() {
        Span head = table("head"), maxp = table("maxp"), hhea = table("hhea"), hmtx = table("hmtx");
        if (!head.has(0, 54)) return "the head table is cut short";
        if (!maxp.has(0, 6)) return "the maxp table is cut short";
        if (!hhea.has(0, 36)) return "the hhea table is cut short";
        longLocations_ = head.u16(50) == 1;
        if (head.u16(50) > 1) return "the head table names no known glyph location format";
        numGlyphs_ = maxp.u16(4);
        if (numGlyphs_ == 0) return "the font has no glyphs";
        uint32_t longMetrics = hhea.u16(34);
        if (longMetrics == 0 || longMetrics > numGlyphs_) return "the hhea table's count of metrics is out of range";
        // The first longMetrics glyphs take 4 bytes and the rest 2, so 100 glyphs with 40 long
        // metrics need 160 + 120 = 280 bytes. The range test above keeps the subtraction from
        // wrapping.
        if (!hmtx.has(0, uint64_t(longMetrics) * 4 + uint64_t(numGlyphs_ - longMetrics) * 2))
            return "the hmtx table is too short for every glyph";
        return "";
    }

    std::string readLocations() {
        Span loca = table("loca"), glyf = table("glyf");
        uint64_t entry = longLocations_ ? 4 : 2;
        // There is one entry more than there are glyphs, because a glyph ends where the next
        // begins; checkGlyph relies on that when it reads glyph + 1.
        if (!loca.has(0, (uint64_t(numGlyphs_) + 1) * entry)) return "the loca table is too short for every glyph";
        locations_.resize(numGlyphs_ + 1);
        for (uint32_t i = 0; i <= numGlyphs_; ++i) {
            // The short format stores half the offset, so a stored 50 means byte 100.
            locations_[i] = longLocations_ ? loca.u32(i * 4) : uint64_t(loca.u16(i * 2)) * 2;
            if (locations_[i] > glyf.size) return "a glyph lies past the end of the glyf table";
            // Locations that never decrease keep end - begin from wrapping in checkGlyph. Equal
            // neighbours are allowed and mean an empty glyph.
            if (i > 0 && locations_[i] < locations_[i - 1]) return "the glyph locations go backwards";
        }
        return "";
    }

    // Every encoding stb_truetype may pick must be whole; it keeps the last Unicode one it finds.
    std::string readCharacterMap() {
        Span cmap = table("cmap");
        if (!cmap.has(0, 4)) return "the cmap table is cut short";
        uint16_t count = cmap.u16(2);
        if (!cmap.has(4, uint64_t(count) * 8)) return "the cmap table's encodings run past its end";
        for (uint16_t i = 0; i < count; ++i) {
            uint64_t record = 4 + uint64_t(i) * 8;
            uint16_t platform = cmap.u16(record), encoding = cmap.u16(record + 2);
            bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
            if (!unicode) continue;
            uint32_t offset = cmap.u32(record + 4);
            std::optional<Span> subtable = mapAt(cmap, offset);
            if (!subtable) return "a character map runs past the end of the cmap table";
            if (std::string why = checkMap(*subtable); !why.empty()) return "the character map " + why;
            map_ = *subtable;
        }
        if (!map_.data) return "no Unicode character map";
        return "";
    }

    // Cuts a map to the length it declares, which is 32 bits at byte 4 in formats 12 and 13 and
    // read as 16 bits at byte 2 otherwise. At least the first four bytes are known to lie in the
    // cmap table, 16 for formats 12 and 13, so checkMap can read the format and group count even
    // when the declared length is smaller.
    static std::optional<Span> mapAt(Span cmap, uint64_t offset) {
        if (!cmap.has(offset, 4)) return std::nullopt;
        uint16_t format = cmap.u16(offset);
        uint64_t length = 0;
        if (format == 12 || format == 13) {
            if (!cmap.has(offset, 16)) return std::nullopt;
            length = cmap.u32(offset + 4);
        } else {
            length = cmap.u16(offset + 2);
        }
        if (!cmap.has(offset, length)) return std::nullopt;
        return cmap.sub(offset, length);
    }

    std::string checkMap(Span map) const {
        switch (map.u16(0)) {
            case 0: return map.has(0, 6 + 256) ? "" : "(format 0) is cut short";
            case 6: return map.has(0, 10) && map.has(10, uint64_t(map.u16(8)) * 2) ? "" : "(format 6) is cut short";
            case 12:
            case 13: return map.has(16, uint64_t(map.u32(12)) * 12) ? "" : "(format 12) has more groups than room";
            case 4: return checkSegments(map);
            default: return "has format " + std::to_string(map.u16(0)) + ", which the bake cannot read";
        }
    }

    // Format 4: segments found by a binary search whose steps the table states itself, so they
    // must be the ones its segment count implies.
    static std::string checkSegments(Span map) {
        if (!map.has(0, 14)) return "(format 4) is cut short";
        // The table stores twice the segment count, so an odd value is refused below.
        uint32_t segments = map.u16(6) / 2;
        if (segments == 0 || map.u16(6) % 2) return "(format 4) has no whole segments";
        if (!map.has(0, 16 + uint64_t(segments) * 8)) return "(format 4) has more segments than room";
        // `power` becomes the largest power of two not above the segment count, and `log` its
        // exponent. For 39 segments they are 32 and 5, so the table must state 64, 5 and 78 - 64 =
        // 14.
        uint32_t power = 1, log = 0;
        while (power * 2 <= segments) power *= 2, ++log;
        if (map.u16(8) != power * 2 || map.u16(10) != log || map.u16(12) != segments * 2 - power * 2)
            return "(format 4) states a search that does not match its segments";
        for (uint32_t s = 0; s < segments; ++s) {
            // With n segments, the ends start at byte 14, the starts at 16 + 2n, the deltas at 16
            // + 4n and the range offsets at 16 + 6n. glyphFor uses the same layout.
            uint16_t end = map.u16(14 + s * 2), start = map.u16(16 + segments * 2 + s * 2);
            uint64_t rangeAt = 16 + uint64_t(segments) * 6 + s * 2;
            if (start > end || (s > 0 && end <= map.u16(14 + (s - 1) * 2))) return "(format 4) has segments out of order";
            uint16_t rangeOffset = map.u16(rangeAt);
            // A range offset counts from its own position in the table, and the segment needs two
            // bytes there for each of its characters.
            if (rangeOffset && !map.has(rangeAt + rangeOffset, (uint64_t(end - start) + 1) * 2))
                return "(format 4) points a segment past its end";
        }
        return "";
    }

    // The glyph a character gets, found the way the format lays it out.
    uint32_t glyphFor(uint32_t c) const {
        const Span& map = map_;
        switch (map.u16(0)) {
            case 0: return c < 256 ? map.data[6 + c] : 0;
            case 6: {
                uint32_t first = map.u16(6), count = map.u16(8);
                return c >= first && c < first + count ? map.u16(10 + (c - first) * 2) : 0;
            }
            case 12:
            case 13:
                for (uint32_t g = 0; g < map.u32(12); ++g) {
                    uint64_t at = 16 + uint64_t(g) * 12;
                    uint32_t start = map.u32(at), end = map.u32(at + 4), glyph = map.u32(at + 8);
                    // Format 12 numbers a group's glyphs consecutively, while format 13 gives the
                    // whole group one glyph. For a group starting at 65 with glyph 36, character
                    // 67 gets 38 in the first and 36 in the second.
                    if (c >= start && c <= end) return map.u16(0) == 12 ? glyph + (c - start) : glyph;
                }
                return 0;
            default: {
                uint32_t segments = map.u16(6) / 2;
                for (uint32_t s = 0; s < segments; ++s) {
                    uint16_t end = map.u16(14 + s * 2), start = map.u16(16 + segments * 2 + s * 2);
                    if (c > end) continue;
                    // The ends rise strictly, so this is the first segment that could hold the
                    // character; starting after it means the character falls in a gap.
                    if (c < start) return 0;
                    uint64_t rangeAt = 16 + uint64_t(segments) * 6 + s * 2;
                    uint16_t rangeOffset = map.u16(rangeAt);
                    // The delta is added modulo 65536, which lets it act as a negative number: 65
                    // + 65507 wraps to glyph 36.
                    if (!rangeOffset) return uint16_t(c + uint16_t(map.u16(16 + segments * 4 + s * 2)));
                    return map.u16(rangeAt + rangeOffset + (c - start) * 2);
                }
                return 0;
            }
        }
    }

    std::string checkGlyph(uint32_t glyph, int depth) const {
        // The depth limit also ends a glyph that includes itself, directly or through others,
        // which would otherwise recurse forever.
        if (depth > kMaxCompositeDepth) return "composite glyphs nest too deep (or loop)";
        uint64_t begin = locations_[glyph], end = locations_[glyph + 1];
        if (begin == end) return "";  // an empty glyph, such as the space
        Span outline = table("glyf").sub(begin, end - begin);
        if (!outline.has(0, 10)) return "its header is cut short";
        int16_t contours = outline.s16(0);
        // A negative contour count marks a composite glyph, built from other glyphs.
        return contours >= 0 ? checkSimple(outline, uint32_t(contours)) : checkComposite(outline, depth);
    }

    static std::string checkSimple(Span outline, uint32_t contours) {
        if (contours == 0) return "";
        if (!outline.has(10, uint64_t(contours) * 2 + 2)) return "its contour ends are cut short";
        for (uint32_t c = 1; c < contours; ++c)
            if (outline.u16(10 + c * 2) <= outline.u16(10 + (c - 1) * 2)) return "its contour ends go backwards";
        // Contour ends are the indexes of their last points, so the final one plus one is the
        // number of points: ends 3 and 7 mean 8 points.
        uint64_t points = uint64_t(outline.u16(10 + (contours - 1) * 2)) + 1;
        uint64_t at = 10 + uint64_t(contours) * 2;
        // Skips the two-byte instruction length and the instructions. This may land past the
        // outline; the loop runs at least once, and its first has() catches that.
        at += 2 + outline.u16(at);  // the instructions
        uint64_t xBytes = 0, yBytes = 0;
        for (uint64_t p = 0; p < points;) {
            if (!outline.has(at, 1)) return "its point flags are cut short";
            uint8_t flags = outline.data[at++];
            uint64_t repeat = 1;
            if (flags & 8) {
                if (!outline.has(at, 1)) return "its point flags are cut short";
                // The byte after a repeating flag counts further points, so a 3 makes the flag
                // cover four points.
                repeat += outline.data[at++];
            }
            if (repeat > points - p) return "its point flags run past its points";
            // A short coordinate takes one byte, one equal to the previous takes none, and the
            // others take two. Flags of 34 over four points add 4 bytes of x and none of y.
            xBytes += repeat * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
            yBytes += repeat * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
            p += repeat;
        }
        return outline.has(at, xBytes + yBytes) ? "" : "its coordinates are cut short";
    }

    // Walks the component records, checking each named glyph recursively. A record takes at least
    // six bytes and must fit in the outline, so the loop ends even if the flag for more components
    // is always set.
    std::string checkComposite(Span outline, int depth) const {
        uint64_t at = 10;
        for (;;) {
            if (!outline.has(at, 4)) return "a component is cut short";
            uint16_t flags = outline.u16(at), part = outline.u16(at + 2);
            at += 4;
            if (!(flags & 2)) return "a component placed by matching points, which the bake cannot read";
            if (part >= numGlyphs_) return "a component names a glyph past the font's " + std::to_string(numGlyphs_);
            // The x and y offsets take two bytes each or one each; after them comes a scale of
            // one, two or four 2-byte numbers, if any. The position is advanced past both and
            // tested once.
            at += (flags & 1) ? 4 : 2;
            at += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (!outline.has(0, at)) return "a component is cut short";
            if (std::string why = checkGlyph(part, depth + 1); !why.empty()) return why;
            if (!(flags & 32)) return "";  // no more components
        }
    }

    Span font_;
    std::map<uint32_t, Span> tables_;
    bool longLocations_ = false;
    uint32_t numGlyphs_ = 0;
    std::vector<uint64_t> locations_;
    // Its null data means no Unicode map has been accepted yet; glyphFor may be called only after
    // readCharacterMap succeeds.
    Span map_;
};

}  // namespace

std::string fontProblem(const std::vector<unsigned char>& font, const std::vector<int>& codepoints) {
    // The size is tested before any byte is read, and a font of exactly kMaxFontBytes is still
    // accepted.
    if (font.size() > kMaxFontBytes) return "larger than " + std::to_string(kMaxFontBytes / (1024 * 1024)) + " MB";
    return FontChecker({font.data(), font.size()}).run(codepoints);
}

}  // namespace fontbake
