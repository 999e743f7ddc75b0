#include "check/cli/VectorsCommand.h"

#include <string>

#include "check/cli/ExitStatus.h"
#include "check/cli/RunCases.h"
#include "core/HexWord.h"
#include "core/ExpectedResult.h"
#include "core/Verdict.h"

namespace fpw {
namespace {

std::string VectorLine(const TestCase& test_case, const ExpectedResult& expected,
                       const VectorsOptions& options) {
  if (!options.testfloat_format) {
    const std::string line = FormatCaseLine(test_case);
    return expected.pattern ? line + " " + FormatHexWord(*expected.pattern) : line;
  }
  std::string line = FormatHexWord(test_case.a) + " " + FormatHexWord(test_case.b);
  if (expected.pattern) {
    char flag_digits[3];
    std::snprintf(flag_digits, sizeof flag_digits, "%02X", expected.flags);
    line += " " + FormatHexWord(*expected.pattern) + " " + flag_digits;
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
  // A file's cases need no seed to be written again.
  if (!run.seed && run.vectors.empty()) {
    std::fprintf(err, "fpu-check: vectors with --seed %llu\n",
                 static_cast<unsigned long long>(seed));
  }
  while (const std::optional<NumberedCase> numbered = cases->source->Next()) {
    const TestCase& test_case = numbered->test_case;
    const std::string line = VectorLine(
        test_case, ExpectedWithFlags(test_case, run.reading, run.rounding, run.tininess), options);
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
