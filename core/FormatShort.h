#pragma once

#include <string>

namespace fpw {

// The short decimal text that every value display shows. The base text is the general
// format with 15 significant digits and an upper-case "E", independent of the locale;
// it is then cut (never rounded) by where its point and exponent stand:
//   FormatShort(3.14159274101257)  -> "3.1415"
//   FormatShort(0.100000001490116) -> "0.1000"
//   FormatShort(1234567.89)        -> "123456E+1"
//   FormatShort(1234567)           -> "1234567"
//   FormatShort(0x1p50)            -> "1.12589E+15"
//   FormatShort(0x1p-127)          -> "5.87747E-39"
// An infinity or NaN gives "inf", "-inf", "nan" or "-nan".
std::string FormatShort(double x);

}  // namespace fpw
