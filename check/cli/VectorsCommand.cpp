#include "check/cli/VectorsCommand.h"

#include <string>

#include "check/cli/ExitStatus.h"
#include "check/cli/RunCases.h"
#include "core/ExpectedOperation.h"
#include "core/HexWord.h"
#include "core/ResultText.h"
#include "core/Verdict.h"

namespace fpw {
namespace {

// A case line with its expected result, or TestFloat's line of the operation: its operands,
// then the result and the flags.
std::string VectorLine(const OperationCase& test_case, const ExpectedResult& expected,
                       const VectorsOptions& options) {
  const Operation operation = test_case.operation;
  if (!options.testfloat_format) {
    const std::string line = FormatOperationLine(test_case);
    return expected.pattern ? line + " " + FormatResult(operation, *expected.pattern) : line;
  }
  std::string line;
  for (int i = 0; i < InfoOf(operation).operand_count; ++i) {
    if (i > 0) line += ' ';
    line += FormatHexWord(test_case.operands[static_cast<std::size_t>(i)]);
  }
  if (expected.pattern) {
    char flag_digits[3];
    std::snprintf(flag_digits, sizeof flag_digits, "%02X", expected.flags);
    line += " " + FormatResult(operation, *expected.pattern) + " " + flag_digits;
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
  // A file's cases, and every operand in order, need no seed to be written again.
  if (!run.seed && run.vectors.empty() && run.generator != CaseGenerator::kExhaustive) {
    std::fprintf(err, "fpu-check: vectors with --seed %llu\n",
                 static_cast<unsigned long long>(seed));
  }
  const Platform platform = run.platform.Resolved();
  while (const std::optional<NumberedCase> numbered = cases->source->Next()) {
    const OperationCase& test_case = numbered->test_case;
    const std::string line = VectorLine(
        test_case, ExpectedOperation(test_case, run.reading, run.rounding, platform), options);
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
