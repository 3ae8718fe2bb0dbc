// png_guides BEFORE AFTER: exits 0 when AFTER shows, against BEFORE (the same moment with no piece
// in hand), a held piece with both guide colours under it: green where it rests on the stack
// below, red lowered onto the floor where a gap would stay. Prints what it found either way.
//
// What is looked for:
//  - new guide pixels: red or green in AFTER (by hue, so translucent pieces drawn over the guides
//    still count) where BEFORE had neither that colour nor the same pixel. Decor in those colours
//    stands in both pictures and so never counts.
//  - the held piece: the connected patch of changed pixels holding the most new guide pixels; its
//    other changed pixels are the piece itself. The guides must lie on that patch and hardly
//    anywhere else.
//  - green within the piece's outline: the supported guide lies just under the piece's bottom, so
//    it shows through the piece's translucent cells.
//  - red below the green, within the piece's columns: the gap's guide lies on the floor under it.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Two pixels are the same when their channels differ by this much in all, or less.
constexpr int kSamePixel = 40;
// Changed pixels this close together belong to one patch: the guides show through the piece's
// translucent cells and beside them, with a seam of unchanged floor here and there.
constexpr int kJoin = 2;
// Fewest new pixels of each guide colour: a guide plane covers a few hundred at 540 x 960.
constexpr long kFewestGuidePixels = 150;
// Share of each colour's new pixels that must lie on the held piece's patch.
constexpr double kShareUnderThePiece = 0.9;
// How far the green may reach past the piece's outline: a plane's edge beside the piece's edge.
constexpr int kEdge = 4;

enum Colour { kOther, kRed, kGreen };

// Hue classes with room for lighting and for a translucent piece in front: red within 20 degrees
// of 0 and strongly saturated (the pieces' pinks are not), green from yellow-green to blue-green.
Colour classify(const unsigned char* p) {
    const int r = p[0], g = p[1], b = p[2];
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    if (high == 0 || high == low) return kOther;
    const double saturation = double(high - low) / high, value = high / 255.0;
    double hue = 0;
    if (high == r)
        hue = 60.0 * double(g - b) / (high - low);
    else if (high == g)
        hue = 120.0 + 60.0 * double(b - r) / (high - low);
    else
        hue = 240.0 + 60.0 * double(r - g) / (high - low);
    if (hue < 0) hue += 360.0;
    if ((hue <= 20.0 || hue >= 340.0) && saturation >= 0.55 && value >= 0.35) return kRed;
    if (hue >= 75.0 && hue <= 170.0 && saturation >= 0.35 && value >= 0.25) return kGreen;
    return kOther;
}

struct Image {
    int width = 0, height = 0;
    unsigned char* pixels = nullptr;
    ~Image() { stbi_image_free(pixels); }
    const unsigned char* at(int x, int y) const { return pixels + (size_t(y) * size_t(width) + size_t(x)) * 3; }
};

bool load(const char* path, Image& image) {
    int channels = 0;
    image.pixels = stbi_load(path, &image.width, &image.height, &channels, 3);
    if (!image.pixels) std::fprintf(stderr, "png_guides: cannot read %s (%s)\n", path, stbi_failure_reason());
    return image.pixels != nullptr;
}

struct Bounds {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    void add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

struct Patch {
    long red = 0, green = 0;            // new pixels of each guide colour
    double redRows = 0, greenRows = 0;  // sums of their rows, for the mean row of each colour
    Bounds body;                        // the other changed pixels: the piece itself
    Bounds redBox, greenBox;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_guides BEFORE AFTER\n");
        return 2;
    }
    Image before, after;
    if (!load(argv[1], before) || !load(argv[2], after)) return 1;
    if (before.width != after.width || before.height != after.height) {
        std::fprintf(stderr, "png_guides: %dx%d and %dx%d are not the same moment\n", before.width, before.height,
                     after.width, after.height);
        return 1;
    }
    const int w = after.width, h = after.height;
    const size_t total = size_t(w) * size_t(h);

    std::vector<char> changed(total, 0);
    std::vector<Colour> fresh(total, kOther);  // a guide colour AFTER has and BEFORE had not
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char *a = after.at(x, y), *b = before.at(x, y);
            const int distance = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            if (distance <= kSamePixel) continue;
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            changed[i] = 1;
            const Colour now = classify(a);
            if (now != kOther && classify(b) != now) fresh[i] = now;
        }

    // Patches of changed pixels, joined across gaps of up to kJoin pixels.
    std::vector<int> patchOf(total, -1);
    std::vector<Patch> patches;
    std::vector<size_t> stack;
    for (size_t seed = 0; seed < total; ++seed) {
        if (!changed[seed] || patchOf[seed] >= 0) continue;
        const int id = int(patches.size());
        patches.emplace_back();
        patchOf[seed] = id;
        stack.assign(1, seed);
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            const int x = int(i % size_t(w)), y = int(i / size_t(w));
            Patch& patch = patches[size_t(id)];
            if (fresh[i] == kRed) {
                ++patch.red;
                patch.redRows += y;
                patch.redBox.add(x, y);
            } else if (fresh[i] == kGreen) {
                ++patch.green;
                patch.greenRows += y;
                patch.greenBox.add(x, y);
            } else {
                patch.body.add(x, y);
            }
            for (int dy = -kJoin; dy <= kJoin; ++dy)
                for (int dx = -kJoin; dx <= kJoin; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const size_t n = size_t(ny) * size_t(w) + size_t(nx);
                    if (changed[n] && patchOf[n] < 0) {
                        patchOf[n] = id;
                        stack.push_back(n);
                    }
                }
        }
    }

    long allRed = 0, allGreen = 0;
    const Patch* held = nullptr;
    for (const Patch& patch : patches) {
        allRed += patch.red;
        allGreen += patch.green;
        if (!held || patch.red + patch.green > held->red + held->green) held = &patch;
    }
    if (!held || held->red + held->green == 0) {
        std::printf("png_guides: no new red or green pixels at all (%zu changed patches)\n", patches.size());
        return 1;
    }
    const Bounds& body = held->body;
    const Bounds& red = held->redBox;
    const Bounds& green = held->greenBox;
    const double redRow = held->red ? held->redRows / double(held->red) : 0;
    const double greenRow = held->green ? held->greenRows / double(held->green) : 0;
    auto where = [](const Bounds& b) {
        if (b.empty()) return std::string("nowhere");
        return "x " + std::to_string(b.left) + ".." + std::to_string(b.right) + ", y " + std::to_string(b.top) +
               ".." + std::to_string(b.bottom);
    };
    std::printf("png_guides: held piece %s\n", where(body).c_str());
    std::printf("png_guides: new red %ld of %ld, %s, mean row %.0f\n", held->red, allRed, where(red).c_str(), redRow);
    std::printf("png_guides: new green %ld of %ld, %s, mean row %.0f\n", held->green, allGreen, where(green).c_str(),
                greenRow);

    bool ok = true;
    auto fail = [&](const char* what) {
        std::printf("png_guides: %s\n", what);
        ok = false;
    };
    if (held->red < kFewestGuidePixels) fail("no red guide under the held piece");
    if (held->green < kFewestGuidePixels) fail("no green guide under the held piece");
    if (double(held->red) < kShareUnderThePiece * double(allRed) ||
        double(held->green) < kShareUnderThePiece * double(allGreen))
        fail("guide colours appeared away from the held piece");
    if (held->green && (green.left < body.left - kEdge || green.right > body.right + kEdge ||
                        green.top < body.top - kEdge || green.bottom > body.bottom + kEdge))
        fail("the green guide does not lie under the held piece");
    if (held->red && (red.right < body.left || red.left > body.right))
        fail("the red guide does not lie under the held piece's columns");
    if (held->red && held->green && !(redRow > greenRow)) fail("the red guide is not below the green one");
    return ok ? 0 : 1;
}
