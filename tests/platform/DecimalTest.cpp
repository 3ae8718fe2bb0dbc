// Decimal numbers read and written by our own code give, to the bit and to the character, what
// the C library's strtod, strtof and snprintf give: across random numbers of every size, the
// midpoints between neighbouring floats and doubles (where rounding ties go to the even one), and
// the edges of the formats' ranges.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/text/Decimal.h"

using engine::readDouble;
using engine::readFloat;
using engine::significantDigits;

namespace {

std::string printed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

// Same bits, so that -0 and 0 differ and a NaN would not pass.
bool sameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expectReadsAsTheLibraryReads(const std::string& text) {
    const std::optional<double> asDouble = readDouble(text);
    const std::optional<float> asFloat = readFloat(text);
    ASSERT_TRUE(asDouble && asFloat) << text;
    EXPECT_TRUE(sameDouble(*asDouble, std::strtod(text.c_str(), nullptr))) << text << " read as " << *asDouble;
    EXPECT_TRUE(sameFloat(*asFloat, std::strtof(text.c_str(), nullptr))) << text << " read as " << *asFloat;
}

double fromBits(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(DecimalTest, RandomDecimalsOfEverySizeReadAsStrtodAndStrtofReadThem) {
    std::mt19937_64 random(11);
    for (int n = 0; n < 40000; ++n) {
        std::string text(random() % 4 == 0 ? 1 : 0, '-');
        const int digits = 1 + int(random() % (n % 10 == 0 ? 40 : 12));
        const int point = int(random() % (digits + 1));
        for (int i = 0; i < digits; ++i) {
            if (i == point && i > 0) text += '.';
            text += char('0' + random() % 10);
        }
        if (random() % 2 == 0) text.append(1, 'e').append(std::to_string(int(random() % 700) - 350));
        expectReadsAsTheLibraryReads(text);
    }
}

TEST(DecimalTest, MidpointsBetweenNeighboursRoundToTheEvenOne) {
    std::mt19937_64 random(5);
    for (int n = 0; n < 4000; ++n) {
        // Exactly halfway between a double and the next, which a long double holds, written out
        // in all its digits.
        const double below = fromBits(random() & 0x7fefffffffffffffULL);
        const double above = std::nextafter(below, std::numeric_limits<double>::infinity());
        char text[1200];
        std::snprintf(text, sizeof text, "%.800Le", (static_cast<long double>(below) + above) / 2);
        expectReadsAsTheLibraryReads(text);
        // And halfway between two floats, which a double holds exactly.
        const float belowFloat = std::fabs(float(fromBits(random() & 0x47efffffffffffffULL)));
        const float aboveFloat = std::nextafter(belowFloat, std::numeric_limits<float>::infinity());
        if (!std::isfinite(aboveFloat)) continue;
        std::snprintf(text, sizeof text, "%.120e", (double(belowFloat) + double(aboveFloat)) / 2);
        expectReadsAsTheLibraryReads(text);
    }
}

TEST(DecimalTest, TheEdgesOfTheRanges) {
    for (const char* text : {"0", "-0", "0.0", ".5", "5.", "+7", "1e308", "1.7976931348623157e308", "1.7976931348623159e308",
                             "1e309", "2.2250738585072014e-308", "4.9406564584124654e-324", "2.4703282292062328e-324",
                             "2.4703282292062327e-324", "1e-330", "3.4028235e38", "3.4028236e38", "1.17549435e-38",
                             "1.4e-45", "7.0064923216240854e-46", "1e-500", "1e500", "123456789012345678901234567890",
                             "0.000000000000000000000000000000000000000000000000000000001", "9007199254740993",
                             "1e-2147483648", "1e99999999999999999999"})
        expectReadsAsTheLibraryReads(text);
}

TEST(DecimalTest, AVeryLongNumberRoundsAsAllItsDigitsSay) {
    // Halfway between 1 and the next double, then a last digit far along that tips it up, or zeros.
    const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
    for (const std::string& tail : {std::string(5000, '0'), std::string(5000, '0') + "1", std::string(200000, '0') + "1"}) {
        expectReadsAsTheLibraryReads(halfway + tail);
        expectReadsAsTheLibraryReads(halfway + tail + "e-3");
    }
    expectReadsAsTheLibraryReads(std::string(100000, '9'));
    expectReadsAsTheLibraryReads("0." + std::string(100000, '0') + "1e100050");
}

TEST(DecimalTest, AnythingButADecimalNumberIsRefused) {
    for (const char* text : {"", "-", ".", "e5", "1e", "1e+", "1.2.3", "1e5.0", "0x10", "inf", "nan", " 1", "1 ", "--1", "1f"})
        EXPECT_FALSE(readDouble(text) || readFloat(text)) << '"' << text << '"';
}

TEST(DecimalTest, SignificantDigitsAreWhatPrintfWrites) {
    std::mt19937_64 random(3);
    for (int n = 0; n < 30000; ++n) {
        const double value = n % 3 == 0 ? double(float(fromBits(random() & 0xc7efffffffffffffULL)))
                                        : fromBits(random() & 0xffefffffffffffffULL);
        const int digits = 1 + n % 17;
        ASSERT_EQ(significantDigits(value, digits), printed(value, digits)) << value;
    }
    for (double value : {0.0, -0.0, 1.0, 0.5, 0.125, 0.375, 2.5, 1e21, 1e-5, 9.9999e-5, 99999.5, 999999.5, 0.0001,
                         123456.0, 1234567.0, 5e-324, 1.7976931348623157e308, std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), std::nan("")})
        for (int digits = 1; digits <= 17; ++digits) EXPECT_EQ(significantDigits(value, digits), printed(value, digits)) << value;
}

TEST(DecimalTest, HexBytes) {
    EXPECT_EQ(engine::hexByte(0x0a), "0a");
    EXPECT_EQ(engine::hexByte(0xff, true), "FF");
    EXPECT_EQ(engine::hexByte(0), "00");
}

}  // namespace
