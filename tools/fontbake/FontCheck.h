// Whether a TrueType font is whole enough for stb_truetype to bake, checked before it is handed
// over: stb_truetype trusts every offset and count in the file, so a cut or malformed font would
// make it read past the end of its buffer. Checks what the bake reads: the table directory, the
// tables it needs and their sizes, the character map, the glyph locations and every outline.
#pragma once

#include <string>
#include <vector>

namespace fontbake {

// The largest font the bake reads; DejaVu Sans is some 750 KB.
constexpr size_t kMaxFontBytes = 16 * 1024 * 1024;

// Why the font cannot be baked ("the table directory runs past the end of the file"), or "" when
// it can. `codepoints` are the characters the bake will look up.
std::string fontProblem(const std::vector<unsigned char>& font, const std::vector<int>& codepoints);

}  // namespace fontbake
