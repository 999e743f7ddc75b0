#include "check/cli/VectorsCommand.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "check/run/ExitStatus.h"
#include "check/run/RunCases.h"
#include "core/model/ExpectedOperation.h"
#include "core/model/HexWord.h"
#include "core/model/Reading.h"
#include "core/model/ResultText.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"

namespace fpw {
namespace {

// Appends to `text` a case line with its expected result, or TestFloat's line of the
// operation: its operands, then the result and the flags; and the line end.
void AppendVectorLine(const OperationCase& test_case, const ExpectedResult& expected,
                      const VectorsOptions& options, std::string& text) {
  const Operation operation = test_case.operation;
  // Three operands, a result and flags, each after a space, and the line end.
  char line[4 * 9 + 3 + 1];
  char* end = line;
  if (!options.testfloat_format) {
    text += FormatOperationLine(test_case);
  } else {
    for (int i = 0; i < InfoOf(operation).operand_count; ++i) {
      if (i > 0) *end++ = ' ';
      end = WriteHexDigits(test_case.operands[static_cast<std::size_t>(i)], 8, end);
    }
  }
  if (expected.pattern) {
    *end++ = ' ';
    end = WriteResult(operation, *expected.pattern, end);
    if (options.testfloat_format) {
      *end++ = ' ';
      end = WriteHexDigits(expected.flags, 2, end);
    }
  }
  *end++ = '\n';
  text.append(line, end);
}

// Lines gather in a buffer of this size and go out a buffer at a time.
constexpr std::size_t kWriteBuffer = 16 * 1024;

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
  std::string lines;
  lines.reserve(kWriteBuffer + 256);
  const auto write = [&] {
    const bool written = std::fwrite(lines.data(), 1, lines.size(), out) == lines.size();
    lines.clear();
    return written;
  };
  bool written = true;
  while (const std::optional<NumberedCase> numbered = cases->source->Next()) {
    const OperationCase& test_case = numbered->test_case;
    AppendVectorLine(test_case, ExpectedOperation(test_case, run.reading, run.rounding, platform),
                     options, lines);
    if (lines.size() >= kWriteBuffer && !(written = write())) break;
  }
  if (written) write();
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
