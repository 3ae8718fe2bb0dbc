// png_ink FILE X Y WIDTH HEIGHT: prints how many pixels of the region (pixels, from the top-left
// corner) are dark ink, luminance below half, as dark text on a light panel draws. Exits 1 when
// the file cannot be read or the region does not lie inside it.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: png_ink FILE X Y WIDTH HEIGHT\n");
        return 2;
    }
    const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "png_ink: cannot read %s (%s)\n", argv[1], stbi_failure_reason());
        return 1;
    }
    if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > width || y0 + h > height) {
        std::fprintf(stderr, "png_ink: the region lies outside the %d x %d image\n", width, height);
        stbi_image_free(pixels);
        return 1;
    }
    long ink = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const unsigned char* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 3;
            const int luminance = (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
            if (luminance < 128) ++ink;
        }
    stbi_image_free(pixels);
    std::printf("%ld\n", ink);
    return 0;
}
