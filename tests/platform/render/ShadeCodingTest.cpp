// The shade coder gives back every pixel it was given, in any number of shades it takes and at
// any size, and refuses bytes it did not make instead of reading past them.
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "platform/render/ShadeCoding.h"

namespace {

using engine::render::decodeShades;
using engine::render::encodeShades;
using engine::render::InkBox;

// Two boxes over part of the image, the second partly outside it.
std::vector<InkBox> someBoxes(int width, int height) { return {{0, 0, (width + 1) / 2, height}, {width / 2, height / 3, width + 5, height + 5}}; }

// Shades in every pixel of the boxes, a third of them inked, and none outside.
std::vector<unsigned char> someCoverage(int width, int height, int levels, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<unsigned char> coverage(size_t(width) * size_t(height), 0);
    for (const InkBox& box : someBoxes(width, height))
        for (int y = box.y0; y < std::min(box.y1, height); ++y)
            for (int x = box.x0; x < std::min(box.x1, width); ++x)
                if (random() % 3 == 0) coverage[size_t(y) * size_t(width) + size_t(x)] = (unsigned char)(random() % unsigned(levels) * 255 / unsigned(levels - 1));
    return coverage;
}

TEST(ShadeCodingTest, DecodesToThePixelsItCoded) {
    struct Case {
        int width, height, levels;
    };
    for (const Case& c : {Case{1, 1, 2}, Case{7, 3, 16}, Case{64, 64, 16}, Case{33, 17, 5}, Case{1024, 8, 16}, Case{5, 40, 2}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " in " << c.levels);
        const auto coverage = someCoverage(c.width, c.height, c.levels, unsigned(c.width * 31 + c.height));
        const auto coded = encodeShades(coverage, c.width, c.height, c.levels, someBoxes(c.width, c.height));
        ASSERT_TRUE(coded);
        std::vector<unsigned char> decoded;
        ASSERT_TRUE(decodeShades(coded->data(), coded->size(), c.width, c.height, c.levels, someBoxes(c.width, c.height), decoded));
        EXPECT_EQ(decoded, coverage);
    }
    // An empty box codes to a few bytes; ink outside every box cannot be coded.
    std::vector<unsigned char> empty(1024 * 128, 0);
    EXPECT_LT(encodeShades(empty, 1024, 128, 16, {{0, 0, 1024, 128}})->size(), 64u);
    empty[5] = 255;
    EXPECT_FALSE(encodeShades(empty, 1024, 128, 16, {{100, 0, 1024, 128}}));
}

TEST(ShadeCodingTest, RefusesBytesItDidNotMake) {
    const auto coverage = someCoverage(40, 20, 16, 1);
    const auto boxes = someBoxes(40, 20);
    const std::vector<unsigned char> coded = *encodeShades(coverage, 40, 20, 16, boxes);
    std::vector<unsigned char> decoded;
    for (size_t cut = 0; cut < coded.size(); ++cut)
        EXPECT_FALSE(decodeShades(coded.data(), cut, 40, 20, 16, boxes, decoded)) << "cut at " << cut;
    // Changed bytes decode to other pixels or are refused; either way within the bytes given.
    for (size_t at = 0; at < coded.size(); ++at) {
        auto changed = coded;
        changed[at] ^= 0x5a;
        if (decodeShades(changed.data(), changed.size(), 40, 20, 16, boxes, decoded)) {
            EXPECT_EQ(decoded.size(), coverage.size());
        }
    }
    EXPECT_FALSE(decodeShades(coded.data(), coded.size(), 40, 20, 17, boxes, decoded));
    EXPECT_FALSE(decodeShades(coded.data(), coded.size(), 0, 20, 16, boxes, decoded));
}

}  // namespace
