#include "check/cli/ExpectCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace fpw {
namespace {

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

TEST(RunExpect, TextThatIsNoCase) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // A control byte of the argument is shown escaped, not sent to the terminal.
  EXPECT_EQ(
      RunExpect({Reading::kWorkbench, Rounding::kNearEven, {"3F80+1\x1B[2J", "3F800000+3F800000"}},
                out, err),
      2);
  EXPECT_EQ(Contents(out), "3F800000+3F800000 40000000 2\n");
  EXPECT_EQ(Contents(err),
            "fpu-check: not a case of 17 characters, nor an operation's name and operands: "
            "'3F80+1\\x1B[2J'\n");
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
}  // namespace fpw
