/*
 * Runs RunExpect on lists of cases with two temporary files in place of stdout and stderr, then
 * compares the full text of both and the returned status. An output line holds the case in
 * upper-case hex, the bits of the result and a short readable value. The status is 0 when each
 * case could be read and 2 when one could not; the others are still computed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "check/cli/ExpectCommand.h"

namespace fpw {
namespace {

// RunExpect leaves the position at the end of what it wrote, so without the rewind nothing would
// be read. C also requires such a repositioning between writing and reading one stream. Longer
// text is joined from pieces of up to 255 characters, and the file stays open for the caller to
// close.
std::string Contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, file) != nullptr) text += buffer;
  return text;
}

struct ExpectCase {
  Reading reading;
  Rounding rounding;
  const char* input;
  const char* output;
};

TEST(RunExpect, PatternAndShortValue) {
  // 1/3 lies between 3EAAAAAA and 3EAAAAAB and nearer the latter, so kMinMag differs in the last
  // bit while the short value stays 0.3333. The f2u operand is 2^32, one more than fits, and gives
  // the largest value. The fma is exactly 1 + 2^-24, halfway between two patterns: kOdd takes
  // 3F800001, whose last bit is 1, where kNearEven would take 3F800000.
  const ExpectCase cases[] = {
      {Reading::kWorkbench, Rounding::kNearEven, "3F800000+40000000",
       "3F800000+40000000 40400000 3\n"},
      {Reading::kWorkbench, Rounding::kNearEven, "3f800000/40400000",
       "3F800000/40400000 3EAAAAAB 0.3333\n"},
      {Reading::kWorkbench, Rounding::kMinMag, "3F800000/40400000",
       "3F800000/40400000 3EAAAAAA 0.3333\n"},
      // The workbench reading: 00000000 is 2^-127, and 1 - 1 has no pattern.
      {Reading::kWorkbench, Rounding::kNearEven, "00000000*3F800000",
       "00000000*3F800000 00000000 5.87747E-39\n"},
      {Reading::kWorkbench, Rounding::kNearEven, "3F800000-3F800000",
       "3F800000-3F800000 none none\n"},
      {Reading::kIeee, Rounding::kNearEven, "3F800000-3F800000", "3F800000-3F800000 00000000 0\n"},
      {Reading::kIeee, Rounding::kNearEven, "3F800000/00000000",
       "3F800000/00000000 7F800000 inf\n"},
      // Each result kind of the named operations.
      {Reading::kIeee, Rounding::kNearEven, "sqrt 40800000", "sqrt 40800000 40000000 2\n"},
      {Reading::kIeee, Rounding::kNearEven, "lt 3f800000 40000000",
       "lt 3F800000 40000000 1 true\n"},
      {Reading::kIeee, Rounding::kNearEven, "f2i BF800000", "f2i BF800000 FFFFFFFF -1\n"},
      {Reading::kIeee, Rounding::kMinMag, "f2u 4F800000", "f2u 4F800000 FFFFFFFF 4294967295\n"},
      {Reading::kIeee, Rounding::kOdd, "fma 3F800000 33800000 3F800000",
       "fma 3F800000 33800000 3F800000 3F800001 1.0000\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // New files for each row, so no output of an earlier case is compared again. A tmpfile is
    // deleted when closed.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunExpect({c.reading, c.rounding, {c.input}}, out, err), 0);
    EXPECT_EQ(Contents(out), c.output);
    EXPECT_EQ(Contents(err), "");
    std::fclose(out);
    std::fclose(err);
  }
}

// The platform's choices decide the bits of NaN results and min and max.
TEST(RunExpect, PlatformChoices) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // On x86 a NaN operand of an addition keeps its payload, an invalid sqrt(-1) gives FFC00000 with
  // the sign set, hence "-nan", and max returns its second operand unchanged when one is a NaN.
  const ExpectOptions options{Reading::kIeee,
                              Rounding::kNearEven,
                              {"7FC00001+3F800000", "sqrt BF800000", "max 3F800000 7F800001"},
                              {.architecture = Architecture::kX86}};
  EXPECT_EQ(RunExpect(options, out, err), 0);
  EXPECT_EQ(Contents(out),
            "7FC00001+3F800000 7FC00001 nan\nsqrt BF800000 FFC00000 -nan\n"
            "max 3F800000 7F800001 7F800001 nan\n");
  EXPECT_EQ(Contents(err), "");
  std::fclose(out);
  std::fclose(err);
}

struct FormatExpectCase {
  std::optional<Format> format;
  Rounding rounding;
  bool saturate;
  const char* input;
  const char* output;
};

// Cases in another format, and conversions, whose names take their operand's format
// with or without --float.
TEST(RunExpect, OtherFormats) {
  // 43E80001 is just above 464, the midpoint between 448, the largest e4m3 value, and 480, the
  // next step. It rounds up and overflows, to NaN or, with saturate, to 448. 7F7F is the largest
  // finite bf16, so doubling it gives inf. CF000000 is -2^31, sign-extended to 64 bits.
  const FormatExpectCase cases[] = {
      {Format::kF16, Rounding::kNearEven, false, "add 3c00 4000", "add 3C00 4000 4200 3\n"},
      {Format::kF64, Rounding::kMinMag, false, "div 3FF0000000000000 4008000000000000",
       "div 3FF0000000000000 4008000000000000 3FD5555555555555 0.3333333333333333\n"},
      {Format::kBf16, Rounding::kNearEven, false, "mul 7F7F 4000", "mul 7F7F 4000 7F80 inf\n"},
      {Format::kE4m3, Rounding::kNearEven, false, "f32_to_e4m3 43E80001",
       "f32_to_e4m3 43E80001 7F nan\n"},
      {Format::kE4m3, Rounding::kNearEven, true, "f32_to_e4m3 43E80001",
       "f32_to_e4m3 43E80001 7E 448\n"},
      {std::nullopt, Rounding::kNearEven, false, "e5m2_to_f32 7B",
       "e5m2_to_f32 7B 47600000 57344\n"},
      {std::nullopt, Rounding::kNearEven, false, "f2i64 CF000000",
       "f2i64 CF000000 FFFFFFFF80000000 -2147483648\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ExpectOptions options{Reading::kIeee, c.rounding, {c.input}};
    // An empty format stands for a command line without --float; the conversion's name then tells
    // how wide the operand is.
    options.format = c.format;
    options.saturate = c.saturate;
    EXPECT_EQ(RunExpect(options, out, err), 0);
    EXPECT_EQ(Contents(out), c.output);
    EXPECT_EQ(Contents(err), "");
    std::fclose(out);
    std::fclose(err);
  }
}

TEST(RunExpect, OtherFormatsTextThatIsNoCase) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // The first case has operands of the right width but e4m3 has no add; the second has four digits
  // where e4m3 takes two. They get different messages, and the third still runs.
  ExpectOptions options{
      Reading::kIeee, Rounding::kNearEven, {"add 38 38", "add 3C00 4000", "e4m3_to_f16 7F"}};
  options.format = Format::kE4m3;
  EXPECT_EQ(RunExpect(options, out, err), 2);
  EXPECT_EQ(Contents(out), "e4m3_to_f16 7F 7E00 nan\n");
  EXPECT_EQ(Contents(err),
            "fpu-check: 'add 38 38': e4m3 has conversions only (FROM_to_TO)\n"
            "fpu-check: not a case of e4m3: 'add 3C00 4000' (an operation's name and operands as "
            "wide as its format)\n");
  std::fclose(out);
  std::fclose(err);
}

TEST(RunExpect, TextThatIsNoCase) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // A control byte of the argument is shown escaped, not sent to the terminal.
  EXPECT_EQ(
      RunExpect({Reading::kWorkbench, Rounding::kNearEven, {"3F80+1\x1B[2J", "3F800000+3F800000"}},
                out, err),
      2);
  // The good case after the bad one is still answered, though the status is 2.
  EXPECT_EQ(Contents(out), "3F800000+3F800000 40000000 2\n");
  // The 17 characters are two patterns of eight digits with the symbol between them.
  EXPECT_EQ(Contents(err),
            "fpu-check: not a case of 17 characters, nor an operation's name and operands: "
            "'3F80+1\\x1B[2J'\n");
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
}  // namespace fpw
