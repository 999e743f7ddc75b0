#include "check/cli/VectorsCommand.h"

#include <string>

#include "check/cli/CheckRun.h"
#include "check/cli/RunCases.h"
#include "core/HexWord.h"
#include "core/IeeeFlags.h"
#include "core/Verdict.h"

namespace fpw {
namespace {

std::string VectorLine(const TestCase& test_case, std::optional<std::uint32_t> expected,
                       const VectorsOptions& options) {
  if (!options.testfloat_format) {
    const std::string line = FormatCaseLine(test_case);
    return expected ? line + " " + FormatHexWord(*expected) : line;
  }
  std::string line = FormatHexWord(test_case.a) + " " + FormatHexWord(test_case.b);
  const std::optional<std::uint8_t> flags = IeeeExceptionFlags(test_case, options.cases.rounding);
  if (expected && flags) {
    char flag_digits[3];
    std::snprintf(flag_digits, sizeof flag_digits, "%02X", *flags);
    line += " " + FormatHexWord(*expected) + " " + flag_digits;
  }
  return line;
}

}  // namespace

int RunVectors(const VectorsOptions& options, std::uint64_t seed, std::FILE* out, std::FILE* err) {
  const RunOptions& run = options.cases;
  std::string error;
  std::optional<RunCases> cases = MakeRunCases(run, seed, error);
  if (!cases) {
    std::fprintf(err, "fpu-check: %s\n", error.c_str());
    return kExitTrouble;
  }
  if (!run.seed)
    std::fprintf(err, "fpu-check: vectors with --seed %llu\n",
                 static_cast<unsigned long long>(seed));
  while (const std::optional<NumberedCase> numbered = cases->source->Next()) {
    const TestCase& test_case = numbered->test_case;
    const std::string line =
        VectorLine(test_case, ExpectedPattern(test_case, run.reading, run.rounding), options);
    if (std::fprintf(out, "%s\n", line.c_str()) < 0) break;
  }
  if (const std::string trouble = cases->source->trouble(); !trouble.empty()) {
    std::fprintf(err, "fpu-check: %s\n", trouble.c_str());
    return kExitTrouble;
  }
  if (std::fflush(out) != 0 || std::ferror(out) != 0) {
    std::fprintf(err, "fpu-check: write error\n");
    return kExitTrouble;
  }
  return kExitPassed;
}

}  // namespace fpw
