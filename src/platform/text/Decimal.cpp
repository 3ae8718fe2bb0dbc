#include "platform/text/Decimal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace engine {

namespace {

// --- whole numbers of any size ------------------------------------------------------------------

// A whole number of any size, in 32-bit limbs from the lowest; no limb of zero on top.
class BigNumber {
public:
    explicit BigNumber(uint64_t value = 0) {
        for (; value != 0; value >>= 32) limbs_.push_back(uint32_t(value));
    }

    bool isZero() const { return limbs_.empty(); }
    int bitLength() const { return limbs_.empty() ? 0 : int(limbs_.size() - 1) * 32 + std::bit_width(limbs_.back()); }

    void multiplyAdd(uint32_t factor, uint32_t addend = 0) {
        uint64_t carry = addend;
        for (uint32_t& limb : limbs_) {
            const uint64_t product = uint64_t(limb) * factor + carry;
            limb = uint32_t(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(uint32_t(carry));
        trim();
    }
    void multiplyByPowerOf(uint32_t base, int power) {
        // The largest power of 5 or 10 that fits a limb, as often as it goes, then the rest.
        const int step = base == 5 ? 13 : 9;
        const uint32_t stepFactor = base == 5 ? 1220703125u : 1000000000u;
        for (; power >= step; power -= step) multiplyAdd(stepFactor);
        uint32_t rest = 1;
        for (; power > 0; --power) rest *= base;
        multiplyAdd(rest);
    }
    void shiftLeft(int bits) {
        if (isZero() || bits == 0) return;
        const int whole = bits / 32, part = bits % 32;
        if (part != 0) {
            uint32_t carry = 0;
            for (uint32_t& limb : limbs_) {
                const uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), size_t(whole), 0u);
    }
    void shiftRightOne() {
        for (size_t i = 0; i < limbs_.size(); ++i)
            limbs_[i] = (limbs_[i] >> 1) | (i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0u);
        trim();
    }
    // The remainder; this becomes the quotient.
    uint32_t divide(uint32_t divisor) {
        uint64_t remainder = 0;
        for (size_t i = limbs_.size(); i-- > 0;) {
            const uint64_t part = (remainder << 32) | limbs_[i];
            limbs_[i] = uint32_t(part / divisor);
            remainder = part % divisor;
        }
        trim();
        return uint32_t(remainder);
    }
    void subtract(const BigNumber& other) {  // other <= this
        int64_t borrow = 0;
        for (size_t i = 0; i < limbs_.size(); ++i) {
            int64_t difference = int64_t(limbs_[i]) - borrow - (i < other.limbs_.size() ? int64_t(other.limbs_[i]) : 0);
            borrow = difference < 0 ? 1 : 0;
            limbs_[i] = uint32_t(difference + (borrow << 32));
        }
        trim();
    }
    friend int compare(const BigNumber& a, const BigNumber& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }
    // The decimal digits, most significant first; "0" for zero.
    std::string digits() const {
        if (isZero()) return "0";
        BigNumber rest = *this;
        std::string reversed;
        while (!rest.isZero()) {
            uint32_t chunk = rest.divide(1000000000u);
            for (int i = 0; i < 9 && (chunk != 0 || !rest.isZero()); ++i, chunk /= 10) reversed += char('0' + chunk % 10);
        }
        return {reversed.rbegin(), reversed.rend()};
    }

private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<uint32_t> limbs_;
};

// --- reading ------------------------------------------------------------------------------------

// A decimal number taken apart: its significant digits as a whole number, the power of ten that
// scales them, and its sign.
struct DecimalParts {
    bool negative = false;
    std::string digits;  // without leading zeros; empty for zero
    long long power = 0;  // the value is digits * 10^power
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// No float or double lies so close to a point halfway between two of them that more than some 770
// significant digits tell which side a number is on. Digits past 800 are dropped, and a 1 after
// the last kept one stands for any that were not zero, so that the number is never taken for the
// halfway point itself: it rounds as the whole of it would, however long it is written.
void keepDeciding(DecimalParts& parts) {
    constexpr size_t kDecidingDigits = 800;
    if (parts.digits.size() <= kDecidingDigits) return;
    const bool droppedSomething = parts.digits.find_first_not_of('0', kDecidingDigits) != std::string::npos;
    parts.power += (long long)(parts.digits.size() - kDecidingDigits);
    parts.digits.resize(kDecidingDigits);
    if (droppedSomething) {
        parts.digits += '1';
        --parts.power;
    }
}

std::optional<DecimalParts> takeApart(std::string_view text) {
    DecimalParts parts;
    size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) parts.negative = text[at++] == '-';
    bool sawDigit = false, sawPoint = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !sawPoint) {
            sawPoint = true;
        } else if (isDigit(c)) {
            sawDigit = true;
            if (c != '0' || !parts.digits.empty()) parts.digits += c;
            if (sawPoint) --parts.power;
        } else {
            break;
        }
    }
    if (!sawDigit) return std::nullopt;
    keepDeciding(parts);
    if (at < text.size()) {
        if (text[at] != 'e' && text[at] != 'E') return std::nullopt;
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) negativeExponent = text[at++] == '-';
        if (at == text.size()) return std::nullopt;
        long long exponent = 0;
        for (; at < text.size(); ++at) {
            if (!isDigit(text[at])) return std::nullopt;
            exponent = std::min(exponent * 10 + (text[at] - '0'), 1000000000LL);  // far past any float's range
        }
        parts.power += negativeExponent ? -exponent : exponent;
    }
    return parts;
}

// The binary floating-point format read into: its significand's bits (the leading one included)
// and the exponent of its lowest bit in the smallest number.
struct BinaryFormat {
    int significandBits;
    int lowestExponent;
    int highestExponent;  // of the lowest bit of the largest finite number
};
constexpr BinaryFormat kDouble{53, -1074, 971};
constexpr BinaryFormat kFloat{24, -149, 104};

// The number nearest `parts` as significand * 2^exponent in `format`, ties to even; an exponent
// above the format's highest for a number too large for it.
struct Rounded {
    uint64_t significand = 0;
    int exponent = 0;
};

// floor(numerator / denominator), which must be below 2^63; the numerator becomes the remainder.
uint64_t quotient(BigNumber& numerator, const BigNumber& denominator) {
    uint64_t result = 0;
    BigNumber shifted = denominator;
    shifted.shiftLeft(62);
    for (int bit = 62; bit >= 0; --bit, shifted.shiftRightOne()) {
        if (compare(numerator, shifted) >= 0) {
            numerator.subtract(shifted);
            result |= uint64_t(1) << bit;
        }
    }
    return result;
}

Rounded nearest(const DecimalParts& parts, const BinaryFormat& format) {
    // value = numerator / denominator * 2^exponent, the quotient a significand of its full width.
    BigNumber numerator, denominator(1);
    for (char c : parts.digits) numerator.multiplyAdd(10, uint32_t(c - '0'));
    if (parts.power >= 0) numerator.multiplyByPowerOf(10, int(parts.power));
    else denominator.multiplyByPowerOf(10, int(-parts.power));
    int exponent = std::max(numerator.bitLength() - denominator.bitLength() - format.significandBits, format.lowestExponent);
    const uint64_t top = uint64_t(1) << format.significandBits;
    for (;;) {
        BigNumber remainder = numerator, divisor = denominator;
        if (exponent >= 0) divisor.shiftLeft(exponent);
        else remainder.shiftLeft(-exponent);
        uint64_t significand = quotient(remainder, divisor);
        if (significand >= top) {  // the estimate fell a bit short of the number's size
            ++exponent;
            continue;
        }
        if (significand < top / 2 && exponent > format.lowestExponent) {  // or went a bit past it
            --exponent;
            continue;
        }
        // Half the divisor against the remainder: above it up, at it to the even neighbour.
        remainder.shiftLeft(1);
        const int against = compare(remainder, divisor);
        if (against > 0 || (against == 0 && (significand & 1) != 0)) ++significand;
        if (significand == top) {
            significand /= 2;
            ++exponent;
        }
        return {significand, exponent};
    }
}

// Most numbers written by people or by the game have a few digits and a small power of ten: then
// both are exact doubles and one multiplication or division rounds as the exact value would.
// None for any other number.
std::optional<double> quickDouble(const DecimalParts& parts) {
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (parts.digits.size() > 15 || parts.power < -22 || parts.power > 22) return std::nullopt;
    uint64_t whole = 0;
    for (char c : parts.digits) whole = whole * 10 + uint64_t(c - '0');
    const double digits = double(whole);
    return parts.power < 0 ? digits / kPowersOfTen[-parts.power] : digits * kPowersOfTen[parts.power];
}

// The same for a float, through the double: rounding to the double and then to the float gives
// the float nearest the exact value unless the double lands on a midpoint between two floats.
std::optional<float> quickFloat(const DecimalParts& parts) {
    const std::optional<double> near = quickDouble(parts);
    if (!near) return std::nullopt;
    uint64_t bits;
    std::memcpy(&bits, &*near, sizeof bits);
    constexpr uint64_t kBelowFloat = (uint64_t(1) << 29) - 1;  // the 29 bits a float drops
    const bool normalFloat = std::fabs(*near) >= double(std::numeric_limits<float>::min()) &&
                             std::fabs(*near) <= double(std::numeric_limits<float>::max());
    if (!normalFloat || (bits & kBelowFloat) == (uint64_t(1) << 28)) return std::nullopt;
    return float(*near);
}

template <class Real>
std::optional<Real> read(std::string_view text, const BinaryFormat& format) {
    const std::optional<DecimalParts> parts = takeApart(text);
    if (!parts) return std::nullopt;
    const Real sign = parts->negative ? Real(-1) : Real(1);
    if constexpr (std::is_same_v<Real, double>) {
        if (const std::optional<double> quick = quickDouble(*parts)) return sign * *quick;
    } else {
        if (const std::optional<float> quick = quickFloat(*parts)) return sign * *quick;
    }
    // Below 10^-400 no float or double is near, above 10^400 every one is: no arithmetic needed.
    const long long magnitude = parts->power + (long long)parts->digits.size();
    if (parts->digits.empty() || magnitude < -400) return sign * Real(0);
    if (magnitude > 400) return sign * std::numeric_limits<Real>::infinity();
    const Rounded rounded = nearest(*parts, format);
    if (rounded.exponent > format.highestExponent) return sign * std::numeric_limits<Real>::infinity();
    return sign * std::ldexp(Real(rounded.significand), rounded.exponent);
}

}  // namespace

std::optional<double> readDouble(std::string_view text) { return read<double>(text, kDouble); }
std::optional<float> readFloat(std::string_view text) { return read<float>(text, kFloat); }

// --- writing ------------------------------------------------------------------------------------

namespace {

// The exact decimal expansion of a finite, positive double: its digits without leading zeros and
// the power of ten of the first one.
struct Expansion {
    std::string digits;
    int firstPower = 0;
};

Expansion expand(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = int(bits >> 52) & 0x7ff;
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    const uint64_t significand = biased == 0 ? fraction : fraction | (uint64_t(1) << 52);
    const int exponent = (biased == 0 ? 1 : biased) - 1075;
    BigNumber whole(significand);
    int decimals = 0;  // digits after the point: m * 2^-k is m * 5^k / 10^k
    if (exponent >= 0) {
        whole.shiftLeft(exponent);
    } else {
        whole.multiplyByPowerOf(5, -exponent);
        decimals = -exponent;
    }
    Expansion out{whole.digits(), 0};
    out.firstPower = int(out.digits.size()) - 1 - decimals;
    return out;
}

// The expansion rounded to `count` significant digits, ties to even; it may gain a place ("9.99"
// to two digits is "10").
Expansion roundTo(Expansion exact, int count) {
    if (int(exact.digits.size()) <= count) {
        exact.digits.append(size_t(count) - exact.digits.size(), '0');
        return exact;
    }
    const char next = exact.digits[size_t(count)];
    const bool restIsZero = exact.digits.find_first_not_of('0', size_t(count) + 1) == std::string::npos;
    const bool lastIsOdd = (exact.digits[size_t(count) - 1] - '0') % 2 == 1;
    const bool up = next > '5' || (next == '5' && (!restIsZero || lastIsOdd));
    exact.digits.resize(size_t(count));
    if (up) {
        int at = count - 1;
        for (; at >= 0 && exact.digits[size_t(at)] == '9'; --at) exact.digits[size_t(at)] = '0';
        if (at >= 0) {
            ++exact.digits[size_t(at)];
        } else {
            exact.digits.insert(exact.digits.begin(), '1');
            exact.digits.pop_back();
            ++exact.firstPower;
        }
    }
    return exact;
}

void dropTrailingZeros(std::string& text) {
    if (text.find('.') == std::string::npos) return;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
}

// printf's "%g" form of a rounded expansion with `digits` significant digits.
std::string written(const Expansion& rounded, int digits) {
    const int power = rounded.firstPower;
    // The digits before the point: one in exponent form, none below 1, else those of the units up.
    const bool exponentForm = power < -4 || power >= digits;
    const size_t whole = exponentForm ? 1 : power < 0 ? 0 : size_t(power) + 1;
    std::string text;
    if (whole == 0) text.append("0.").append(size_t(-power - 1), '0');
    else text.append(rounded.digits, 0, whole).append(1, '.');
    text.append(rounded.digits, whole, std::string::npos);
    dropTrailingZeros(text);
    if (exponentForm) {
        const int size = std::abs(power);
        text.append(power < 0 ? "e-" : "e+");
        if (size < 10) text.append(1, '0');
        text.append(std::to_string(size));
    }
    return text;
}

// What is written for a number that is not finite or is zero, or nothing.
std::optional<std::string> special(double value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    return std::nullopt;
}

}  // namespace

std::string significantDigits(double value, int digits) {
    if (std::optional<std::string> text = special(value)) return *text;
    digits = std::clamp(digits, 1, 17);
    std::string text(value < 0 ? 1 : 0, '-');
    text += written(roundTo(expand(std::fabs(value)), digits), digits);
    return text;
}

std::string shortestDigits(float value) {
    if (std::optional<std::string> text = special(value)) return *text;
    const Expansion exact = expand(std::fabs(double(value)));
    std::string text;
    for (int digits = 1; digits <= 9; ++digits) {
        text.assign(value < 0 ? 1 : 0, '-');
        text += written(roundTo(exact, digits), digits);
        if (readFloat(text) == value) break;
    }
    return text;
}

std::string hexByte(unsigned char byte, bool capitals) {
    const char* hex = capitals ? "0123456789ABCDEF" : "0123456789abcdef";
    return {hex[byte >> 4], hex[byte & 15]};
}

}  // namespace engine
