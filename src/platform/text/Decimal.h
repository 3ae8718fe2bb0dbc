// Decimal numbers read and written exactly, without the C library's strtod and printf: the page
// then links neither, nor the long-double arithmetic they emulate. Reading rounds to the nearest
// float or double, ties to even, as strtod and strtof do; writing gives printf's "%.Ng" to the
// character, from the number's exact decimal expansion.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A decimal number: an optional sign, digits with at most one point among them (at least one
// digit), then an optional exponent ("e" or "E", an optional sign, digits). None for anything
// else, hexadecimal, "inf" and "nan" included. Too large a number reads as an infinity, as it
// does for strtod; too small a one as zero.
std::optional<double> readDouble(std::string_view text);
std::optional<float> readFloat(std::string_view text);

// What printf's "%.{digits}g" writes for `value` (digits from 1 to 17): that many significant
// digits, correctly rounded, trailing zeros dropped, in exponent form ("1.5e-05") when the
// exponent is below -4 or at least `digits`. "inf", "-inf" and "nan" as printf writes them.
std::string significantDigits(double value, int digits);

// The fewest significant digits, at most nine, that read back as `value`, in the form above.
std::string shortestDigits(float value);

// The byte in two hexadecimal digits: "0a", or "0A" in capitals.
std::string hexByte(unsigned char byte, bool capitals = false);

}  // namespace engine
