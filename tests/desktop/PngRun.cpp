// png_run FILE X Y WIDTH: prints how long the filled part of a left-to-right bar is along row Y:
// the run of pixels from X rightward that look unlike the bar's empty end, the pixel at
// X + WIDTH - 1 (which a bar short of full still shows). Whatever the fill and track colours are,
// the run is the fill. Exits 1 when the file cannot be read or the row does not lie inside it.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Pixels whose channels differ by this much in all, or less, are the same colour: the track is
// flat, and a fill that could pass for it would not show.
constexpr int kSameColour = 60;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: png_run FILE X Y WIDTH\n");
        return 2;
    }
    const int x0 = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]);
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "png_run: cannot read %s (%s)\n", argv[1], stbi_failure_reason());
        return 1;
    }
    if (x0 < 0 || y < 0 || w <= 1 || x0 + w > width || y >= height) {
        std::fprintf(stderr, "png_run: the row lies outside the %d x %d image\n", width, height);
        stbi_image_free(pixels);
        return 1;
    }
    const unsigned char* row = pixels + size_t(y) * size_t(width) * 3;
    const unsigned char* empty = row + size_t(x0 + w - 1) * 3;
    int run = 0;
    while (run < w - 1) {
        const unsigned char* p = row + size_t(x0 + run) * 3;
        const int distance = std::abs(p[0] - empty[0]) + std::abs(p[1] - empty[1]) + std::abs(p[2] - empty[2]);
        if (distance <= kSameColour) break;
        ++run;
    }
    stbi_image_free(pixels);
    std::printf("%d\n", run);
    return 0;
}
