#include "check/cli/VectorsCommand.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

#include "check/cases/FormatCaseSource.h"
#include "check/run/ExitStatus.h"
#include "check/run/RunCases.h"
#include "core/formats/FormatCaseText.h"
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

// Appends to `text` a case line in a format with its expected result ("add 3C00 4000
// 4200"), or TestFloat's line (operands, result and flags: "3C00 4000 4200 00"); and the
// line end.
void AppendFormatLine(const FormatCase& test_case, const WideResult& expected,
                      const VectorsOptions& options, std::string& text) {
  const std::string line = FormatCaseLine(test_case);
  text += options.testfloat_format ? line.substr(line.find(' ') + 1) : line;
  text += ' ';
  text += FormatResultText(test_case, expected.pattern);
  if (options.testfloat_format) {
    char flags[3];
    *WriteHexDigits(expected.flags, 2, flags) = '\0';
    text += ' ';
    text += flags;
  }
  text += '\n';
}

// Lines gather in a buffer of this size and go out a buffer at a time.
constexpr std::size_t kWriteBuffer = 16 * 1024;

// Writes the lines `append` adds to its text, one call a line, until it adds none; false
// when a write fails.
template <typename AppendLine>
bool WriteLines(std::FILE* out, AppendLine append) {
  std::string lines;
  lines.reserve(kWriteBuffer + 256);
  const auto write = [&] {
    const bool written = std::fwrite(lines.data(), 1, lines.size(), out) == lines.size();
    lines.clear();
    return written;
  };
  while (append(lines)) {
    if (lines.size() >= kWriteBuffer && !write()) return false;
  }
  return write();
}

// Whether every line went out, after `written` (WriteLines') and the flush; else says so.
bool Finished(bool written, std::FILE* out, std::FILE* err) {
  if (std::fflush(out) != 0 || std::ferror(out) != 0 || !written) {
    std::fprintf(err, "fpu-check: write error\n");
    return false;
  }
  return true;
}

// The cases of a format other than binary32, through the format model.
int RunFormatVectors(const VectorsOptions& options, std::uint64_t seed, std::FILE* out,
                     std::FILE* err) {
  const RunOptions& run = options.cases;
  const Format format = *options.format;
  std::string error;
  std::optional<std::vector<FormatCase>> operations =
      FormatOperationsOf(options.format_ops.empty() ? run.ops : options.format_ops, format, error);
  if (!operations) {
    std::fprintf(err, "fpu-check: %s\n", error.c_str());
    return kExitTrouble;
  }
  std::uint64_t count = run.cases;
  if (run.generator == CaseGenerator::kExhaustive) {
    const std::uint64_t all = FormatCaseSource::ExhaustiveCount(*operations).value_or(0);
    count = run.cases_given ? std::min(run.cases, all) : all;
  } else if (!run.seed) {
    std::fprintf(err, "fpu-check: vectors with --seed %llu\n",
                 static_cast<unsigned long long>(seed));
  }
  FormatCaseSource source(std::move(*operations), run.generator, seed);
  const Platform platform = run.platform.Resolved();
  std::uint64_t made = 0;
  const bool written = WriteLines(out, [&](std::string& lines) {
    if (made == count) return false;
    const std::optional<FormatCase> test_case = source.Next();
    if (!test_case) return false;
    ++made;
    // Every operation the options let through is offered in its format.
    AppendFormatLine(*test_case,
                     ExpectedInFormat(*test_case, run.rounding, platform, options.saturate)
                         .value_or(WideResult{}),
                     options, lines);
    return true;
  });
  return Finished(written, out, err) ? kExitPassed : kExitTrouble;
}

}  // namespace

int RunVectors(const VectorsOptions& options, std::uint64_t seed, std::FILE* out, std::FILE* err) {
  if (options.format) return RunFormatVectors(options, seed, out, err);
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
  const bool written = WriteLines(out, [&](std::string& lines) {
    const std::optional<NumberedCase> numbered = cases->source->Next();
    if (!numbered) return false;
    const OperationCase& test_case = numbered->test_case;
    AppendVectorLine(test_case, ExpectedOperation(test_case, run.reading, run.rounding, platform),
                     options, lines);
    return true;
  });
  if (const std::string trouble = cases->source->trouble(); !trouble.empty()) {
    std::fprintf(err, "fpu-check: %s\n", trouble.c_str());
    return kExitTrouble;
  }
  return Finished(written, out, err) ? kExitPassed : kExitTrouble;
}

}  // namespace fpw
