// png_colours FILE WIDTH HEIGHT: exits 0 when FILE is a WIDTH x HEIGHT PNG that shows a scene
// rather than a blank frame: many distinct colours, and no single colour covering nearly all of it.
// Prints what it found either way.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {

constexpr size_t kFewestColours = 16;         // a clear colour plus a few flat quads stays below this
constexpr double kLargestShareOfOne = 0.9;  // of all pixels

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_colours FILE WIDTH HEIGHT\n");
        return 2;
    }
    const int wantWidth = std::atoi(argv[2]), wantHeight = std::atoi(argv[3]);
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "png_colours: cannot read %s (%s)\n", argv[1], stbi_failure_reason());
        return 1;
    }
    std::unordered_map<unsigned, size_t> counts;
    const size_t total = size_t(width) * size_t(height);
    for (size_t i = 0; i < total; ++i) {
        const unsigned char* p = pixels + i * 3;
        ++counts[unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | unsigned(p[2])];
    }
    stbi_image_free(pixels);
    size_t largest = 0;
    for (const auto& [colour, count] : counts) largest = std::max(largest, count);
    const double share = total ? double(largest) / double(total) : 1.0;
    std::printf("png_colours: %dx%d, %zu colours, the commonest on %.1f%% of the pixels\n", width, height,
                counts.size(), share * 100.0);
    if (width != wantWidth || height != wantHeight) {
        std::fprintf(stderr, "png_colours: expected %dx%d\n", wantWidth, wantHeight);
        return 1;
    }
    if (counts.size() < kFewestColours || share > kLargestShareOfOne) {
        std::fprintf(stderr, "png_colours: the frame looks blank\n");
        return 1;
    }
    return 0;
}
