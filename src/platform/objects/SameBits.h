// Equality to the bit, where equal by value is not enough: a -0 is not a 0, and what a GPU buffer
// or a cooked file already holds is skipped only when it is the very same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

// Whether `bytes` bytes at `a` and at `b` are the same, read eight at a time: the page's libc
// compares a byte at a time.
inline bool sameBits(const void* a, const void* b, std::size_t bytes) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    std::size_t at = 0;
    for (; at + 8 <= bytes; at += 8) {
        std::uint64_t p, q;
        std::memcpy(&p, x + at, 8);
        std::memcpy(&q, y + at, 8);
        if (p != q) return false;
    }
    for (; at < bytes; ++at)
        if (x[at] != y[at]) return false;
    return true;
}

template <class V>
bool sameBits(const V& a, const V& b) {
    return sameBits(&a, &b, sizeof a);
}

}  // namespace engine
