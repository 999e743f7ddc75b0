#pragma once

#include <cstddef>
#include <string>

namespace fpw {

// The short decimal text that every value display shows. The base text is the general
// format with 15 significant digits and an upper-case "E", independent of the locale.
// A scientific base text keeps at most five decimals before its exponent part; a base
// text without a point (zero, whole numbers) stays whole. A plain text with a point is
// cut, never rounded, by the count of its integer digits:
//   up to 4:   six characters of digits and point   3.14159274101257 -> "3.1415"
//                                                   0.100000001490116 -> "0.1000"
//   5:         the five integer digits              12345.6789 -> "12345"
//   6:         the six integer digits               -123456.789 -> "-123456"
//   7 or more: the first six digits, "E+" and the count of the rest
//                                                   1234567.89 -> "123456E+1"
// A minus sign comes in front and is not counted. More examples:
//   FormatShort(1234567)    -> "1234567"
//   FormatShort(0x1p50)     -> "1.12589E+15"
//   FormatShort(0x1p-127)   -> "5.87747E-39"
//   FormatShort(-0.0)       -> "0"
// The longest text is a whole number of 15 digits with its sign, 16 characters
// (kFormatShortMaxLength). An infinity or NaN gives "inf", "-inf", "nan" or "-nan".
std::string FormatShort(double x);

// The length of the longest text.
inline constexpr std::size_t kFormatShortMaxLength = 16;

// FormatShort(x) written to `out`, which must have room for kFormatShortMaxLength
// characters; returns the end of the text. Allocates nothing.
char* FormatShortInto(double x, char* out);

}  // namespace fpw
