#include "platform/render/ShadeCoding.h"

#include <algorithm>
#include <cstdint>

namespace engine::render {

namespace {

constexpr int kMaxLevels = 16;
// The neighbours that pick a pixel's odds: the shades to the left and above in full, the two
// corners above in four steps each.
constexpr int kContexts = kMaxLevels * kMaxLevels * 4 * 4;
// How far one sighting moves the odds of its shade: a glyph's edges repeat within a few pixels.
constexpr uint32_t kSighting = 24;

// A carry-less range coder (Subbotin's): the range in use is at least kBottom, and its top byte
// goes out once it is settled.
constexpr uint32_t kTop = 1u << 24;
constexpr uint32_t kBottom = 1u << 16;

// The shades coded so far, with an empty row above and an empty column either side, so that
// every pixel has its four neighbours.
class Shades {
public:
    Shades(int width, int height) : stride_(size_t(width) + 2), shades_(stride_ * (size_t(height) + 1), 0) {}
    unsigned char& at(int x, int y) { return shades_[(size_t(y) + 1) * stride_ + size_t(x) + 1]; }
    int contextAt(int x, int y) {
        const unsigned char* here = &at(x, y);
        const unsigned char* above = here - stride_;
        return ((here[-1] * kMaxLevels + above[0]) * 4 + above[-1] / 4) * 4 + above[1] / 4;
    }

private:
    size_t stride_;
    std::vector<unsigned char> shades_;
};

// Which pixels the boxes hold, clipped to the image.
std::vector<bool> inkedPixels(int width, int height, const std::vector<InkBox>& boxes) {
    std::vector<bool> inked(size_t(width) * size_t(height), false);
    for (const InkBox& box : boxes)
        for (int y = std::max(box.y0, 0); y < std::min(box.y1, height); ++y)
            for (int x = std::max(box.x0, 0); x < std::min(box.x1, width); ++x) inked[size_t(y) * size_t(width) + size_t(x)] = true;
    return inked;
}

// What followed each context so far: a count for each shade, those past `levels` none, so that
// they never come out.
class Odds {
public:
    explicit Odds(int levels) : counts_(size_t(kContexts) * kMaxLevels, 0), totals_(kContexts, uint32_t(levels)) {
        for (int c = 0; c < kContexts; ++c)
            for (int s = 0; s < levels; ++s) counts_[size_t(c) * kMaxLevels + size_t(s)] = 1;
    }
    uint32_t total(int context) const { return totals_[size_t(context)]; }
    uint32_t below(int context, int shade) const {
        uint32_t sum = 0;
        for (int s = 0; s < shade; ++s) sum += count(context, s);
        return sum;
    }
    uint32_t count(int context, int shade) const { return counts_[size_t(context) * kMaxLevels + size_t(shade)]; }
    // The shade whose share of the total holds `target`, with what lies below it; -1 for none.
    int shadeHolding(int context, uint32_t target, uint32_t& belowIt) const {
        belowIt = 0;
        for (int s = 0; s < kMaxLevels; ++s) {
            const uint32_t n = count(context, s);
            if (target < belowIt + n) return s;
            belowIt += n;
        }
        return -1;
    }
    void saw(int context, int shade) {
        counts_[size_t(context) * kMaxLevels + size_t(shade)] += uint16_t(kSighting);
        uint32_t& total = totals_[size_t(context)];
        total += kSighting;
        // The coder divides its range by the total: it stays below kBottom. Halved, a count that
        // was there stays at least 1.
        if (total + kSighting <= kBottom) return;
        total = 0;
        for (int s = 0; s < kMaxLevels; ++s) {
            uint16_t& n = counts_[size_t(context) * kMaxLevels + size_t(s)];
            n = uint16_t((n + 1) / 2);
            total += n;
        }
    }

private:
    std::vector<uint16_t> counts_;
    std::vector<uint32_t> totals_;
};

class RangeEncoder {
public:
    void encode(uint32_t below, uint32_t count, uint32_t total) {
        range_ /= total;
        low_ += below * range_;
        range_ *= count;
        while ((low_ ^ (low_ + range_)) < kTop || (range_ < kBottom && ((range_ = -low_ & (kBottom - 1)), true))) {
            bytes_.push_back((unsigned char)(low_ >> 24));
            low_ <<= 8;
            range_ <<= 8;
        }
    }
    std::vector<unsigned char> finish() {
        for (int i = 0; i < 4; ++i, low_ <<= 8) bytes_.push_back((unsigned char)(low_ >> 24));
        return std::move(bytes_);
    }

private:
    uint32_t low_ = 0;
    uint32_t range_ = 0xffffffffu;
    std::vector<unsigned char> bytes_;
};

class RangeDecoder {
public:
    RangeDecoder(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {
        for (int i = 0; i < 4; ++i) code_ = (code_ << 8) | next();
    }
    // Where the next symbol lies within `total`; total or more when the bytes were not coded so.
    uint32_t target(uint32_t total) {
        range_ /= total;
        return (code_ - low_) / range_;
    }
    void take(uint32_t below, uint32_t count) {
        low_ += below * range_;
        range_ *= count;
        while ((low_ ^ (low_ + range_)) < kTop || (range_ < kBottom && ((range_ = -low_ & (kBottom - 1)), true))) {
            code_ = (code_ << 8) | next();
            low_ <<= 8;
            range_ <<= 8;
        }
    }
    // Whether every byte read was there: the coder never reads past what it wrote.
    bool whole() const { return at_ <= size_; }

private:
    uint32_t next() { return at_ < size_ ? bytes_[at_++] : (++at_, 0u); }

    const unsigned char* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
    uint32_t low_ = 0;
    uint32_t range_ = 0xffffffffu;
    uint32_t code_ = 0;
};

}  // namespace

std::optional<std::vector<unsigned char>> encodeShades(const std::vector<unsigned char>& coverage, int width, int height,
                                                       int levels, const std::vector<InkBox>& boxes) {
    const std::vector<bool> inked = inkedPixels(width, height, boxes);
    Shades shades(width, height);
    Odds odds(levels);
    RangeEncoder coder;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            const int shade = (coverage[i] * (levels - 1) + 127) / 255;
            if (!inked[i]) {
                if (shade != 0) return std::nullopt;
                continue;
            }
            const int context = shades.contextAt(x, y);
            coder.encode(odds.below(context, shade), odds.count(context, shade), odds.total(context));
            odds.saw(context, shade);
            shades.at(x, y) = (unsigned char)shade;
        }
    return coder.finish();
}

bool decodeShades(const unsigned char* coded, std::size_t size, int width, int height, int levels,
                  const std::vector<InkBox>& boxes, std::vector<unsigned char>& out) {
    if (width <= 0 || height <= 0 || levels < 2 || levels > kMaxLevels) return false;
    const std::vector<bool> inked = inkedPixels(width, height, boxes);
    Shades shades(width, height);
    Odds odds(levels);
    RangeDecoder coder(coded, size);
    out.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            if (!inked[i]) continue;
            const int context = shades.contextAt(x, y);
            uint32_t below = 0;
            const int shade = odds.shadeHolding(context, coder.target(odds.total(context)), below);
            if (shade < 0 || !coder.whole()) return false;
            coder.take(below, odds.count(context, shade));
            odds.saw(context, shade);
            shades.at(x, y) = (unsigned char)shade;
            out[i] = (unsigned char)(shade * 255 / (levels - 1));
        }
    return coder.whole();
}

}  // namespace engine::render
