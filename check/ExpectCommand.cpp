/*
 * Answers each case given as text with its expected pattern and that pattern's value, under the
 * chosen reading and rounding, without any device taking part.
 */
#include "check/ExpectCommand.h"

#include <bit>
#include <cmath>

#include "core/FormatShort.h"
#include "core/TestCase.h"
#include "core/Verdict.h"

namespace fpw {

// The other reading has no special exponents: field 0 still gets the leading 1 and field 255 is a
// finite number, which needs the range of a double. 40400000 has field 128 and fraction 0x400000,
// so 1.5 * 2^1 = 3.
double PatternValue(std::uint32_t pattern, Reading reading) {
  if (reading == Reading::kIeee) return std::bit_cast<float>(pattern);
  const int exponent = static_cast<int>((pattern >> 23) & 0xFF) - 127;
  const double mantissa = 1.0 + static_cast<double>(pattern & 0x7FFFFF) / 0x1p23;
  const double magnitude = std::ldexp(mantissa, exponent);
  return (pattern >> 31) != 0 ? -magnitude : magnitude;
}

int RunExpect(const ExpectOptions& options, std::FILE* out, std::FILE* err) {
  int status = 0;
  for (const auto& text : options.cases) {
    const auto test_case = ParseCaseLine(text);
    if (!test_case) {
      std::fprintf(err, "fpu-check: not a case of 17 characters: '%s'\n", text.c_str());
      // A bad case sets the exit status but does not stop the ones after it.
      status = 2;
      continue;
    }
    const auto expected = ExpectedPattern(*test_case, options.reading, options.rounding);
    const std::string line = FormatCaseLine(*test_case);
    if (expected) {
      std::fprintf(out, "%s %08X %s\n", line.c_str(), *expected,
                   FormatShort(PatternValue(*expected, options.reading)).c_str());
    } else {
      std::fprintf(out, "%s none none\n", line.c_str());
    }
  }
  std::fflush(out);
  return status;
}

}  // namespace fpw
