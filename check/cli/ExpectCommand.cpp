#include "check/cli/ExpectCommand.h"

#include <bit>
#include <cmath>

#include "core/FormatShort.h"
#include "core/HexWord.h"
#include "core/PatternFields.h"
#include "core/TestCase.h"
#include "core/Verdict.h"

namespace fpw {

double PatternValue(std::uint32_t pattern, Reading reading) {
  if (reading == Reading::kIeee) return std::bit_cast<float>(pattern);
  const int exponent = static_cast<int>(ExponentField(pattern)) - kBias;
  const double mantissa = 1.0 + static_cast<double>(Fraction(pattern)) / 0x1p23;
  const double magnitude = std::ldexp(mantissa, exponent);
  return IsNegative(pattern) ? -magnitude : magnitude;
}

int RunExpect(const ExpectOptions& options, std::FILE* out, std::FILE* err) {
  int status = 0;
  for (const auto& text : options.cases) {
    const auto test_case = ParseCaseLine(text);
    if (!test_case) {
      std::fprintf(err, "fpu-check: not a case of 17 characters: '%s'\n", text.c_str());
      status = 2;
      continue;
    }
    const auto expected = ExpectedPattern(*test_case, options.reading, options.rounding);
    const std::string line = FormatCaseLine(*test_case);
    if (expected) {
      std::fprintf(out, "%s %s %s\n", line.c_str(), FormatHexWord(*expected).c_str(),
                   FormatShort(PatternValue(*expected, options.reading)).c_str());
    } else {
      std::fprintf(out, "%s none none\n", line.c_str());
    }
  }
  std::fflush(out);
  return status;
}

}  // namespace fpw
