/*
 * Runs tables of hand-worked cases through the format model and its text form. A row's line is
 * parsed by ParseFormatCase with the row's format; the parsed case then goes to ExpectedInFormat
 * for a result pattern and flags, or to FormatValueText for the decimal text of a given pattern.
 * Both take the parsed case, so in those tests a row that does not parse ends the test there. The
 * tables are constant and the tests share no other state, which means a new corner needs one more
 * row and no new code.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/formats/FormatCaseText.h"
#include "core/formats/FormatModel.h"

namespace fpw {
namespace {

constexpr Rounding kNearEven = Rounding::kNearEven;
constexpr Rounding kMaxMag = Rounding::kNearMaxMag;
constexpr Rounding kMinMag = Rounding::kMinMag;
constexpr Architecture kRiscV = Architecture::kRiscV;
constexpr Architecture kX86 = Architecture::kX86;
constexpr Architecture kArm = Architecture::kArm;

// One row holds an operation with its operands as text, the setting it runs in, and the exact
// answer. The fields are filled by position, so a new field or a changed order touches the whole
// of kCorners.
struct Corner {
  // The format ParseFormatCase is given. For a conversion between formats it is the source, for
  // f2i64 the operand's, and for u642f, whose operand is an integer, the format of the result.
  Format format;
  // Written with upper-case digits, because the test also prints the parsed case and expects this
  // same text back.
  const char* line;
  // Matters where the exact value lies between two patterns: 477FF000 is 65520, which goes to 7C00
  // under kNearEven but is cut to 7BFF under kMinMag.
  Rounding rounding;
  // Chooses the NaN rules and the answer to an integer conversion out of range. 43E0000000000000
  // is 2^63, one past the largest signed 64-bit integer, and gives 7FFFFFFFFFFFFFFF on RISC-V but
  // 8000000000000000 on x86.
  Architecture architecture;
  // Set in some rows that convert to an 8-bit format. 43E80001 lies just above 464, so in e4m3 it
  // gives the NaN 7F without saturation and the largest finite 7E with it.
  bool saturate;
  // Bits in the result's own format, or the integer itself for f2i64 and its like. For
  // e4m3_to_e5m2 7D the value is 416, halfway between 384 (5E) and 448 (5F), and the even pattern
  // 5E is expected.
  std::uint64_t pattern;
  // Compared as a whole, so an extra flag fails the row as much as a missing one.
  std::uint8_t flags;
};

// Worked by hand from each format's fields: the largest finite, the rounding boundary to
// the infinity (a tie there goes up, the largest finite being odd), the smallest subnormal
// and the tie below it, the ends of the 8-bit formats with and without saturation, NaN
// payloads carried across widths, and the ends of the 64-bit integers.
constexpr Corner kCorners[] = {
    // f16: largest 7BFF (65504); 65520 is the tie between it and 65536.
    {Format::kF16, "add 7BFF 3C00", kNearEven, kRiscV, false, 0x7BFF, kFlagInexact},
    {Format::kF32, "f32_to_f16 477FEFFF", kNearEven, kRiscV, false, 0x7BFF, kFlagInexact},
    {Format::kF32, "f32_to_f16 477FF000", kNearEven, kRiscV, false, 0x7C00, 0x05},
    {Format::kF32, "f32_to_f16 477FF000", kMinMag, kRiscV, false, 0x7BFF, kFlagInexact},
    {Format::kF32, "f32_to_f16 47800000", kMinMag, kRiscV, false, 0x7BFF, 0x05},
    {Format::kF32, "f32_to_f16 47800000", Rounding::kOdd, kRiscV, false, 0x7BFF, 0x05},
    // f16: the smallest subnormal 0001 (2^-24) halved is a tie with 0.
    {Format::kF16, "mul 0001 3800", kNearEven, kRiscV, false, 0x0000, 0x03},
    {Format::kF16, "mul 0001 3800", kMaxMag, kRiscV, false, 0x0001, 0x03},
    {Format::kF16, "mul 8001 3800", Rounding::kMin, kRiscV, false, 0x8001, 0x03},
    {Format::kF16, "sqrt 0001", kNearEven, kRiscV, false, 0x0C00, 0x00},
    {Format::kF16, "rint 3E00", kNearEven, kRiscV, false, 0x4000, kFlagInexact},
    {Format::kF16, "div 3C00 0000", kNearEven, kRiscV, false, 0x7C00, kFlagInfinite},
    {Format::kF16, "sub 3C00 3C00", Rounding::kMin, kRiscV, false, 0x8000, 0x00},
    // bf16: largest 7F7F; 7F7F8000 in f32 is the tie between it and the infinity.
    {Format::kF32, "f32_to_bf16 7F7F8000", kNearEven, kRiscV, false, 0x7F80, 0x05},
    {Format::kF32, "f32_to_bf16 7F7F7FFF", kNearEven, kRiscV, false, 0x7F7F, kFlagInexact},
    {Format::kF32, "f32_to_bf16 00008000", kNearEven, kRiscV, false, 0x0000, 0x03},
    {Format::kF32, "f32_to_bf16 00008000", kNearEven, kArm, false, 0x0000, 0x03},
    {Format::kF32, "f32_to_bf16 00010000", kNearEven, kRiscV, false, 0x0001, 0x00},
    // f32 from f64: the tie at the infinity, and the smallest subnormal exactly.
    {Format::kF64, "f64_to_f32 47EFFFFFF0000000", kNearEven, kRiscV, false, 0x7F800000, 0x05},
    {Format::kF64, "f64_to_f32 36A0000000000000", kNearEven, kRiscV, false, 0x00000001, 0x00},
    // f64: the largest plus half its last place ties up to the infinity.
    {Format::kF64, "add 7FEFFFFFFFFFFFFF 7C90000000000000", kNearEven, kRiscV, false,
     0x7FF0000000000000, 0x05},
    {Format::kF64, "add 7FEFFFFFFFFFFFFF 7C90000000000000", kMinMag, kRiscV, false,
     0x7FEFFFFFFFFFFFFF, kFlagInexact},
    {Format::kF64, "add 7FEFFFFFFFFFFFFF 7FEFFFFFFFFFFFFF", kMinMag, kRiscV, false,
     0x7FEFFFFFFFFFFFFF, 0x05},
    {Format::kF64, "mul 0000000000000001 3FE0000000000000", kNearEven, kRiscV, false, 0, 0x03},
    {Format::kF64, "f2i64 C3E0000000000000", kNearEven, kRiscV, false, 0x8000000000000000, 0},
    {Format::kF64, "f2i64 43E0000000000000", kNearEven, kRiscV, false, 0x7FFFFFFFFFFFFFFF,
     kFlagInvalid},
    {Format::kF64, "f2i64 43E0000000000000", kNearEven, kX86, false, 0x8000000000000000,
     kFlagInvalid},
    {Format::kF64, "f2u64 BFE0000000000000", kNearEven, kRiscV, false, 0, kFlagInexact},
    {Format::kF16, "f2u BC00", kNearEven, kRiscV, false, 0, kFlagInvalid},
    {Format::kF16, "u642f FFFFFFFFFFFFFFFF", kNearEven, kRiscV, false, 0x7C00, 0x05},
    {Format::kF16, "u642f FFFFFFFFFFFFFFFF", kMinMag, kRiscV, false, 0x7BFF, 0x05},
    // NaNs: the canonical NaN, x86's negative default, payloads kept from the top.
    {Format::kF16, "add 7C00 FC00", kNearEven, kRiscV, false, 0x7E00, kFlagInvalid},
    {Format::kF16, "add 7C00 FC00", kNearEven, kX86, false, 0xFE00, kFlagInvalid},
    {Format::kF16, "add 3C00 FD01", kNearEven, kX86, false, 0xFF01, kFlagInvalid},
    {Format::kF64, "add 7FF8000000000002 7FF0000000000001", kNearEven, kArm, false,
     0x7FF8000000000001, kFlagInvalid},
    {Format::kF32, "f32_to_f64 7F800001", kNearEven, kX86, false, 0x7FF8000020000000, kFlagInvalid},
    {Format::kF64, "f64_to_f32 FFF0000020000001", kNearEven, kX86, false, 0xFFC00001, kFlagInvalid},
    {Format::kF64, "f64_to_f16 FFF0000020000001", kNearEven, kRiscV, false, 0x7E00, kFlagInvalid},
    // e4m3: largest 7E (448); 464 ties to it (even), above goes to the NaN; no flags.
    {Format::kF32, "f32_to_e4m3 43E00000", kNearEven, kRiscV, false, 0x7E, 0},
    {Format::kF32, "f32_to_e4m3 43E80000", kNearEven, kRiscV, false, 0x7E, 0},
    {Format::kF32, "f32_to_e4m3 43E80001", kNearEven, kRiscV, false, 0x7F, 0},
    {Format::kF32, "f32_to_e4m3 43E80001", kNearEven, kRiscV, true, 0x7E, 0},
    {Format::kF32, "f32_to_e4m3 43E80000", kMaxMag, kRiscV, false, 0x7F, 0},
    {Format::kF32, "f32_to_e4m3 4E6E6B28", kMinMag, kRiscV, false, 0x7E, 0},
    {Format::kF32, "f32_to_e4m3 43E10000", Rounding::kOdd, kRiscV, false, 0x7E, 0},
    {Format::kF32, "f32_to_e4m3 C3F00000", Rounding::kMax, kRiscV, false, 0xFE, 0},
    {Format::kF32, "f32_to_e4m3 FF800000", kMinMag, kRiscV, false, 0xFF, 0},
    {Format::kF32, "f32_to_e4m3 FF800000", kMinMag, kRiscV, true, 0xFE, 0},
    {Format::kF32, "f32_to_e4m3 7F800001", kNearEven, kRiscV, false, 0x7F, 0},
    {Format::kF32, "f32_to_e4m3 7FC00000", kNearEven, kX86, false, 0x7F, 0},
    {Format::kF16, "f16_to_e4m3 3C00", kNearEven, kRiscV, false, 0x38, 0},
    // e4m3: the smallest subnormal 01 (2^-9), and half of it, a tie with 0.
    {Format::kF32, "f32_to_e4m3 3B000000", kNearEven, kRiscV, false, 0x01, 0},
    {Format::kF32, "f32_to_e4m3 3A800000", kNearEven, kRiscV, false, 0x00, 0},
    {Format::kF32, "f32_to_e4m3 3A800001", kNearEven, kRiscV, false, 0x01, 0},
    {Format::kE4m3, "e4m3_to_f32 7E", kNearEven, kRiscV, false, 0x43E00000, 0},
    {Format::kE4m3, "e4m3_to_f32 01", kNearEven, kRiscV, false, 0x3B000000, 0},
    {Format::kE4m3, "e4m3_to_f32 FF", kNearEven, kRiscV, false, 0x7FC00000, 0},
    {Format::kE4m3, "e4m3_to_f32 FF", kNearEven, kX86, false, 0xFFC00000, 0},
    {Format::kE4m3, "e4m3_to_e5m2 7E", kNearEven, kRiscV, false, 0x5F, 0},
    {Format::kE4m3, "e4m3_to_e5m2 7D", kNearEven, kRiscV, false, 0x5E, 0},
    // e5m2: largest 7B (57344); 61440 is the tie between it and the infinity 7C.
    {Format::kF32, "f32_to_e5m2 47600000", kNearEven, kRiscV, false, 0x7B, 0},
    {Format::kF32, "f32_to_e5m2 47700000", kNearEven, kRiscV, false, 0x7C, 0},
    {Format::kF32, "f32_to_e5m2 47700000", kMinMag, kRiscV, false, 0x7B, 0},
    {Format::kF32, "f32_to_e5m2 47700000", kNearEven, kRiscV, true, 0x7B, 0},
    {Format::kF32, "f32_to_e5m2 7F800000", kNearEven, kRiscV, true, 0x7B, 0},
    {Format::kF32, "f32_to_e5m2 7F800000", kNearEven, kRiscV, false, 0x7C, 0},
    {Format::kF32, "f32_to_e5m2 37800000", kNearEven, kRiscV, false, 0x01, 0},
    {Format::kF32, "f32_to_e5m2 7FC00000", kNearEven, kRiscV, false, 0x7E, 0},
    {Format::kF32, "f32_to_e5m2 FF800001", kNearEven, kArm, false, 0xFE, 0},
    {Format::kE5m2, "e5m2_to_f16 7D", kNearEven, kX86, false, 0x7F00, 0},
};

TEST(FormatCorners, HandWorkedResultsOfEachFormat) {
  for (const Corner& c : kCorners) {
    // Failures inside the loop would otherwise point at the same source line for each row; the
    // trace adds the row's text, mode and architecture to them.
    SCOPED_TRACE(std::string(c.line) + " " + std::string(RoundingName(c.rounding)) + " " +
                 std::string(ArchitectureName(c.architecture)) + (c.saturate ? " saturating" : ""));
    const std::optional<FormatCase> test_case = ParseFormatCase(c.line, c.format);
    // Stops the test before an empty optional is dereferenced; the rows after this one are then
    // not run.
    ASSERT_TRUE(test_case.has_value());
    // Printing the parsed case must restore the text, which checks operand order and digit count
    // in both directions.
    EXPECT_EQ(FormatCaseLine(*test_case), c.line);
    const std::optional<WideResult> result =
        ExpectedInFormat(*test_case, c.rounding, PlatformOf(c.architecture), c.saturate);
    ASSERT_TRUE(result.has_value());
    // The comparison itself prints decimal numbers, so the pattern is added in hex to match the
    // table.
    EXPECT_EQ(result->pattern, c.pattern) << std::hex << result->pattern;
    EXPECT_EQ(result->flags, c.flags);
  }
}

// Arithmetic is offered in the IEEE formats only; the 8-bit ones convert.
TEST(FormatCorners, EightBitFormatsHaveNoArithmetic) {
  // 0x38 is a plain finite number in both formats, 1 in e4m3 and 0.5 in e5m2, so the missing
  // result comes from the operation and not from a special operand.
  for (const Format format : {Format::kE4m3, Format::kE5m2}) {
    EXPECT_EQ(
        ExpectedInFormat({FormatOperation::kAdd, format, format, {0x38, 0x38, 0}}, kNearEven, {}),
        std::nullopt);
  }
}

struct TextCase {
  Format format;
  const char* line;  // nothing where it is no case
  bool is_case;
};

// Most refusals are near misses of a valid line: a digit too many, an operand missing, a trailing
// space, a letter that is no hex digit. Lower-case digits are accepted although FormatCaseLine
// prints upper case. The i2f row shows that an integer operand has the integer's width, 8 digits,
// even with a 64-bit format.
constexpr TextCase kTexts[] = {
    {Format::kF16, "add 3c00 4000", true},    {Format::kF16, "add 3C00 40000", false},
    {Format::kF16, "add 3C00", false},        {Format::kF16, "add 3C00 4000 ", false},
    {Format::kE4m3, "e4m3_to_f32 7E", true},  {Format::kF16, "f32_to_f17 3F800000", false},
    {Format::kF16, "f32_to_f16 3C00", false}, {Format::kF64, "i642f FFFFFFFFFFFFFFFF", true},
    {Format::kF64, "i2f FFFFFFFF", true},     {Format::kF16, "sqrt 3G00", false},
    {Format::kF16, "3C00+4000", false},       {Format::kF16, "", false},
};

TEST(ParseFormatCase, OperandsAsWideAsTheirKind) {
  for (const TextCase& t : kTexts) {
    // The quotes in the message make an empty line or a trailing space visible.
    EXPECT_EQ(ParseFormatCase(t.line, t.format).has_value(), t.is_case) << '"' << t.line << '"';
  }
}

// The line supplies the operation and formats, while result is a pattern chosen freely: sqrt 3C00
// is paired with 3555, FC00 and 7E00, none of them the root of 1.
struct ValueCase {
  const char* line;
  Format format;
  std::uint64_t result;
  const char* text;
};

// 3555 is about 0.33325 in binary16, where neighbours are about 0.00024 apart. 0.333 is off by
// more than half that step and would read back as another number, while 0.3333 is close enough, so
// four digits are needed. The last rows show the result read in its own kind: 7E as e4m3, all ones
// as the signed integer -1, and 1 as true.
constexpr ValueCase kValues[] = {
    {"sqrt 3C00", Format::kF16, 0x3555, "0.3333"},
    {"sqrt 3C00", Format::kF16, 0xFC00, "-inf"},
    {"sqrt 3C00", Format::kF16, 0x7E00, "nan"},
    {"sqrt 3FF0000000000000", Format::kF64, 0x3FB999999999999A, "0.1"},
    {"sqrt 3FF0000000000000", Format::kF64, 0x4415AF1D78B58C40, "1e+20"},
    {"sqrt 3C00", Format::kF16, 0x7BFF, "65504"},
    {"f32_to_e4m3 43E00000", Format::kF32, 0x7E, "448"},
    {"f2i64 3FF0000000000000", Format::kF64, 0xFFFFFFFFFFFFFFFF, "-1"},
    {"lt 3C00 4000", Format::kF16, 1, "true"},
};

TEST(FormatValueText, ShortestDecimalThatReadsBack) {
  for (const ValueCase& v : kValues) {
    const std::optional<FormatCase> test_case = ParseFormatCase(v.line, v.format);
    // The row is named in the message because this loop sets no trace.
    ASSERT_TRUE(test_case.has_value()) << v.line;
    EXPECT_EQ(FormatValueText(*test_case, v.result), v.text) << v.line;
  }
}

}  // namespace
}  // namespace fpw
