#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/formats/FormatModel.h"

namespace fpw {

// Cases as lines: "NAME OPERAND...", each operand as many upper-case hex digits as it has
// bits over four (2 for an 8-bit format, 4 for f16 and bf16, 8 for f32 and 32-bit integers,
// 16 for f64 and 64-bit integers); a conversion is named "FROM_to_TO" and takes its operand
// in FROM whatever the format given. Hex digits of either case are read.
//   (f16, "add 3c00 4000") -> add in f16     (f16, "f32_to_e4m3 43E00000") -> f32 to e4m3
std::optional<FormatCase> ParseFormatCase(std::string_view line, Format format);
std::string FormatCaseLine(const FormatCase& test_case);

// The operation and formats of a name, its operands zero: a row's name in `format`, or
// "FROM_to_TO" whatever `format` is; nothing for any other name.
//   (f16, "sqrt") -> sqrt in f16     (e4m3, "f32_to_f16") -> f32 to f16
std::optional<FormatCase> ParseFormatOperation(std::string_view name, Format format);

// The bits of each operand of a case: its format's width, or 32 or 64 for an integer.
//   f16 add -> 16     f32_to_e4m3 -> 32     e4m3 i642f -> 64
int OperandBits(const FormatCase& test_case);

// A result as the line writes it: 0 or 1 for a comparison, else its hex digits.
std::string FormatResultText(const FormatCase& test_case, std::uint64_t result);

// The value of a result as a person reads it: the shortest decimal that converts back to
// the same pattern (a whole number below 2^53 in full), "inf", "-inf", "nan" or "-nan"; an integer
// in decimal; "true" or "false".
//   f16 3555 -> "0.3333"     f64 3FB999999999999A -> "0.1"    e4m3 7E -> "448"
std::string FormatValueText(const FormatCase& test_case, std::uint64_t result);

}  // namespace fpw
