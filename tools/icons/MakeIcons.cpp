// packitup-icons SHOT.png OUTDIR: the web app's icons from a screenshot of the game. Crops the
// square around the box and the girlfriend beside it, and writes it at the sizes a phone asks for
// (icon-512.png, icon-192.png, and icon-180.png for an iPhone's home screen).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Where the square sits, as shares of the screenshot's width: on a portrait phone screen the box
// stands a little above the middle, with her to its left.
constexpr float kCentreX = 0.5f;
constexpr float kCentreYOfWidth = 0.6f;
constexpr float kSideOfWidth = 0.7f;
constexpr int kSizes[] = {512, 192, 180};

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// Each output pixel is the mean of the source pixels it covers (the crop is always larger).
Image scaleDown(const Image& source, int left, int top, int side, int size) {
    Image out{size, size, std::vector<unsigned char>(size_t(size) * size_t(size) * 4)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int x0 = left + x * side / size, x1 = std::max(x0 + 1, left + (x + 1) * side / size);
            const int y0 = top + y * side / size, y1 = std::max(y0 + 1, top + (y + 1) * side / size);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += source.at(sx, sy)[c];
            const unsigned count = unsigned((x1 - x0) * (y1 - y0));
            unsigned char* pixel = &out.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            for (int c = 0; c < 3; ++c) pixel[c] = static_cast<unsigned char>(sum[c] / count);
            pixel[3] = 255;  // an icon is opaque
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: packitup-icons SHOT.png OUTDIR\n");
        return 1;
    }
    Image shot;
    int channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &shot.width, &shot.height, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "packitup-icons: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    shot.rgba.assign(pixels, pixels + size_t(shot.width) * size_t(shot.height) * 4);
    stbi_image_free(pixels);

    const int side = std::min({int(float(shot.width) * kSideOfWidth), shot.width, shot.height});
    if (side < kSizes[0]) {
        std::fprintf(stderr, "packitup-icons: %s is too small (%d x %d) for a %d px icon\n", argv[1], shot.width,
                     shot.height, kSizes[0]);
        return 1;
    }
    const int left = std::clamp(int(float(shot.width) * kCentreX) - side / 2, 0, shot.width - side);
    const int top = std::clamp(int(float(shot.width) * kCentreYOfWidth) - side / 2, 0, shot.height - side);
    for (int size : kSizes) {
        const Image icon = scaleDown(shot, left, top, side, size);
        const std::string path = std::string(argv[2]) + "/icon-" + std::to_string(size) + ".png";
        if (!stbi_write_png(path.c_str(), size, size, 4, icon.rgba.data(), size * 4)) {
            std::fprintf(stderr, "packitup-icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
