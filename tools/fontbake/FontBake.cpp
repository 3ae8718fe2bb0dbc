// fontbake [--ascii] [--pixels N] [--levels L] REGULAR.ttf BOLD.ttf OUT.cpp: bakes the UI font at
// build time. Packs ASCII 32-126 and Latin-1 160-255 of both faces (only ASCII with --ascii) into
// one single-channel atlas at N pixels (48 unless told), its coverage rounded to L evenly spaced
// levels (all 256 unless told), and writes it, with each glyph's metrics, as C++ defining what
// src/platform/render/FontAtlas.h declares. The phone's download takes the ASCII atlas at a
// smaller size in 16 levels: that is all the content draws, at a sixth of the bytes, and 16
// shades of an edge read as smooth as 256. An atlas of 16 levels or fewer is written coded
// (src/platform/render/ShadeCoding.h), a quarter smaller than gzip makes the plain bytes.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/RegularFile.h"
#include "platform/render/ShadeCoding.h"
#include "tools/fontbake/FontCheck.h"

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kPadding = 2;            // between glyphs, so linear filtering does not bleed
constexpr int kAsciiCount = 126 - 32 + 1;
constexpr int kLatinCount = 255 - 160 + 1;
constexpr int kGlyphCount = kAsciiCount + kLatinCount;
constexpr int kMostCodedLevels = 16;  // what the shade coder takes

struct Options {
    bool asciiOnly = false;
    float pixels = 48.0f;  // the em-less pixel height stb_truetype scales to
    int levels = 256;      // of coverage; fewer compress better
    const char* files[3]{};  // regular, bold, out
};

// An option's value as a whole number from `least` to `most`, or none after saying it is not one.
std::optional<long> wholeNumber(const char* option, const char* text, long least, long most) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < least || value > most) {
        std::fprintf(stderr, "fontbake: %s wants a whole number from %ld to %ld, not '%s'\n", option, least, most, text);
        return std::nullopt;
    }
    return value;
}

// The options, or none after saying what is wrong with them.
std::optional<Options> readOptions(int argc, char** argv) {
    Options options;
    int file = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ascii") == 0) {
            options.asciiOnly = true;
        } else if (std::strcmp(argv[i], "--pixels") == 0 && i + 1 < argc) {
            const std::optional<long> pixels = wholeNumber("--pixels", argv[++i], 8, 128);
            if (!pixels) return std::nullopt;
            options.pixels = float(*pixels);
        } else if (std::strcmp(argv[i], "--levels") == 0 && i + 1 < argc) {
            const std::optional<long> levels = wholeNumber("--levels", argv[++i], 2, 256);
            if (!levels) return std::nullopt;
            options.levels = int(*levels);
        } else if (file < 3 && argv[i][0] != '-') {
            options.files[file++] = argv[i];
        } else {
            file = 4;
            break;
        }
    }
    if (file == 3) return options;
    std::fprintf(stderr, "usage: fontbake [--ascii] [--pixels N] [--levels L] REGULAR.ttf BOLD.ttf OUT.cpp\n");
    return std::nullopt;
}

// The font's bytes, checked to be whole before stb_truetype, which trusts every offset, reads them.
bool readFont(const char* path, bool asciiOnly, std::vector<unsigned char>& out) {
    std::string why;
    std::optional<std::string> bytes = engine::readRegularFile(path, fontbake::kMaxFontBytes, why);
    if (bytes) {
        out.assign(bytes->begin(), bytes->end());
        std::vector<int> codepoints;
        for (int c = 32; c <= 126; ++c) codepoints.push_back(c);
        if (!asciiOnly)
            for (int c = 160; c <= 255; ++c) codepoints.push_back(c);
        why = fontbake::fontProblem(out, codepoints);
    }
    if (why.empty()) return true;
    std::fprintf(stderr, "fontbake: cannot bake %s: %s\n", path, why.c_str());
    return false;
}

// Rounds each coverage to the nearest of `levels` evenly spaced values from 0 to 255.
void roundCoverage(std::vector<unsigned char>& atlas, int levels) {
    const int steps = levels - 1;
    for (unsigned char& value : atlas) value = static_cast<unsigned char>((value * steps + 127) / 255 * 255 / steps);
}

struct Face {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    stbtt_packedchar glyphs[kGlyphCount]{};
    float ascent = 0, descent = 0, lineGap = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = readOptions(argc, argv);
    if (!options) return 2;
    const float bakedPixels = options->pixels;
    const int latinCount = options->asciiOnly ? 0 : kLatinCount;
    Face faces[2];
    for (int f = 0; f < 2; ++f) {
        if (!readFont(options->files[f], options->asciiOnly, faces[f].ttf)) return 1;
        if (!stbtt_InitFont(&faces[f].info, faces[f].ttf.data(), 0)) {
            std::fprintf(stderr, "fontbake: cannot read the font %s\n", options->files[f]);
            return 1;
        }
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&faces[f].info, &ascent, &descent, &gap);
        const float scale = stbtt_ScaleForPixelHeight(&faces[f].info, bakedPixels);
        faces[f].ascent = float(ascent) * scale;
        faces[f].descent = float(descent) * scale;
        faces[f].lineGap = float(gap) * scale;
    }
    std::vector<unsigned char> atlas;
    int height = 128;
    for (;; height *= 2) {
        if (height > 4096) {
            std::fprintf(stderr, "fontbake: the glyphs do not fit an atlas\n");
            return 1;
        }
        atlas.assign(size_t(kAtlasWidth) * size_t(height), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, atlas.data(), kAtlasWidth, height, 0, kPadding, nullptr)) return 1;
        bool ok = true;
        for (int f = 0; f < 2 && ok; ++f) {
            stbtt_pack_range ranges[2]{};
            ranges[0].font_size = bakedPixels;
            ranges[0].first_unicode_codepoint_in_range = 32;
            ranges[0].num_chars = kAsciiCount;
            ranges[0].chardata_for_range = faces[f].glyphs;
            ranges[1].font_size = bakedPixels;
            ranges[1].first_unicode_codepoint_in_range = 160;
            ranges[1].num_chars = latinCount;
            ranges[1].chardata_for_range = faces[f].glyphs + kAsciiCount;
            ok = stbtt_PackFontRanges(&pack, faces[f].ttf.data(), 0, ranges, latinCount ? 2 : 1) != 0;
        }
        stbtt_PackEnd(&pack);
        if (ok) break;
    }
    roundCoverage(atlas, options->levels);

    const char* outPath = options->files[2];
    std::FILE* out = std::fopen(outPath, "w");
    if (!out) {
        std::fprintf(stderr, "fontbake: cannot write %s\n", outPath);
        return 1;
    }
    // In a few shades the atlas goes out coded, and is decoded once, when it is first asked for:
    // the pixels of the glyphs' boxes, all the others being empty.
    const bool coded = options->levels <= kMostCodedLevels;
    std::vector<engine::render::InkBox> boxes;
    for (const Face& face : faces)
        for (int i = 0; i < kAsciiCount + latinCount; ++i)
            boxes.push_back({face.glyphs[i].x0, face.glyphs[i].y0, face.glyphs[i].x1, face.glyphs[i].y1});
    std::vector<unsigned char> bytes = atlas, decoded;
    if (coded) {
        std::optional<std::vector<unsigned char>> shades = engine::render::encodeShades(atlas, kAtlasWidth, height, options->levels, boxes);
        if (!shades || !engine::render::decodeShades(shades->data(), shades->size(), kAtlasWidth, height, options->levels, boxes, decoded) ||
            decoded != atlas) {
            std::fprintf(stderr, "fontbake: the coded atlas does not decode to the atlas\n");
            return 1;
        }
        bytes = std::move(*shades);
    }
    std::fprintf(out, "// Generated by tools/fontbake from DejaVu Sans; do not edit.\n"
                      "#include \"platform/render/FontAtlas.h\"\n%s\nnamespace engine::render::font {\n\n",
                 coded ? "\n#include <vector>\n\n#include \"platform/render/ShadeCoding.h\"\n" : "");
    std::fprintf(out, "const float kBakedPixels = %.1ff;\nconst int kAtlasWidth = %d;\nconst int kAtlasHeight = %d;\n",
                 double(bakedPixels), kAtlasWidth, height);
    std::fprintf(out, "const char32_t kLastCodePoint = %d;\n\n", latinCount ? 255 : 126);
    std::fprintf(out, "static const unsigned char %s[%zu] = {", coded ? "kCoded" : "kAtlas", bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) std::fprintf(out, "%s%u,", i % 40 ? "" : "\n", unsigned(bytes[i]));
    std::fprintf(out, "\n};\n\n");
    const char* names[2] = {"kRegularGlyphs", "kBoldGlyphs"};
    for (int f = 0; f < 2; ++f) {
        std::fprintf(out, "static const Glyph %s[%d] = {\n", names[f], kAsciiCount + latinCount);
        for (int i = 0; i < kAsciiCount + latinCount; ++i) {
            const stbtt_packedchar& g = faces[f].glyphs[i];
            std::fprintf(out, "    {%u, %u, %u, %u, %.3ff, %.3ff, %.3ff, %.3ff, %.3ff},\n", unsigned(g.x0), unsigned(g.y0),
                         unsigned(g.x1), unsigned(g.y1), double(g.xoff), double(g.yoff), double(g.xoff2),
                         double(g.yoff2), double(g.xadvance));
        }
        std::fprintf(out, "};\n");
    }
    std::fprintf(out, "\nconst Face kRegular{%.3ff, %.3ff, %.3ff, kRegularGlyphs};\n", double(faces[0].ascent),
                 double(faces[0].descent), double(faces[0].lineGap));
    std::fprintf(out, "const Face kBold{%.3ff, %.3ff, %.3ff, kBoldGlyphs};\n\n", double(faces[1].ascent),
                 double(faces[1].descent), double(faces[1].lineGap));
    if (coded)
        std::fprintf(out, "const unsigned char* atlasCoverage() {\n"
                          "    static const std::vector<unsigned char> coverage = [] {\n"
                          "        std::vector<InkBox> boxes;\n"
                          "        for (const Glyph* glyphs : {kRegularGlyphs, kBoldGlyphs})\n"
                          "            for (int i = 0; i < %d; ++i) boxes.push_back({glyphs[i].x0, glyphs[i].y0, glyphs[i].x1, glyphs[i].y1});\n"
                          "        std::vector<unsigned char> decoded;\n"
                          "        decodeShades(kCoded, sizeof kCoded, kAtlasWidth, kAtlasHeight, %d, boxes, decoded);\n"
                          "        decoded.resize(size_t(kAtlasWidth) * size_t(kAtlasHeight));  // fontbake decoded it once already\n"
                          "        return decoded;\n"
                          "    }();\n"
                          "    return coverage.data();\n"
                          "}\n\n",
                     kAsciiCount + latinCount, options->levels);
    else
        std::fprintf(out, "const unsigned char* atlasCoverage() { return kAtlas; }\n\n");
    std::fprintf(out, "}  // namespace engine::render::font\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
