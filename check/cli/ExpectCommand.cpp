/*
 * Works out the expected result of each case text and prints it with the value a person would
 * read. Each text goes either to the binary32 model or to the format model, depending on the
 * chosen format and on which parser accepts it. Results go to one stream and complaints to the
 * other, and a bad case costs only its own line. The status starts as passed and, once a case
 * turns it to trouble, no later good case turns it back.
 */
#include "check/cli/ExpectCommand.h"

#include "check/run/ExitStatus.h"
#include "core/formats/FormatCaseText.h"
#include "core/formats/FormatModel.h"
#include "core/model/ExpectedOperation.h"
#include "core/model/OperationCase.h"
#include "core/model/Reading.h"
#include "core/model/ResultText.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"
#include "core/window/FormatShort.h"
#include "core/window/PatternValue.h"
#include "text/PrintableText.h"

namespace fpw {
namespace {

// The value of a result as a person reads it: a number, a signed or unsigned integer, or
// true or false.
std::string ValueText(Operation operation, std::uint32_t result, Reading reading) {
  // The operation decides how the bits read: FFFFFFFF is -1 as a signed result but 4294967295 as
  // an unsigned one. Only binary32 results leave the switch, and only they depend on the reading.
  switch (InfoOf(operation).result) {
    case ValueKind::kBoolean:
      return result != 0 ? "true" : "false";
    case ValueKind::kInt32:
      return std::to_string(static_cast<std::int32_t>(result));
    case ValueKind::kUint32:
      return std::to_string(result);
    case ValueKind::kBinary32:
      break;
  }
  return FormatShort(PatternValue(result, reading));
}

// A case in the format model: its line, result and value, or what is wrong on `err`.
bool ExpectInFormat(const ExpectOptions& options, const Platform& platform, Format format,
                    const std::string& text, std::FILE* out, std::FILE* err) {
  const std::optional<FormatCase> test_case = ParseFormatCase(text, format);
  if (!test_case) {
    std::fprintf(err,
                 "fpu-check: not a case of %s: '%s' (an operation's name and operands as wide "
                 "as its format)\n",
                 std::string(InfoOf(format).name).c_str(), EscapeBytes(text).c_str());
    return false;
  }
  const std::optional<WideResult> result =
      ExpectedInFormat(*test_case, options.rounding, platform, options.saturate);
  // A text can parse and still have no result in its format, so this check must come before the
  // pattern is used.
  if (!result) {
    std::fprintf(err, "fpu-check: '%s': %s has conversions only (FROM_to_TO)\n",
                 EscapeBytes(text).c_str(), std::string(InfoOf(format).name).c_str());
    return false;
  }
  std::fprintf(out, "%s %s %s\n", FormatCaseLine(*test_case).c_str(),
               FormatResultText(*test_case, result->pattern).c_str(),
               FormatValueText(*test_case, result->pattern).c_str());
  return true;
}

}  // namespace

int RunExpect(const ExpectOptions& options, std::FILE* out, std::FILE* err) {
  int status = kExitPassed;
  const Platform platform = options.platform.Resolved();
  for (const auto& text : options.cases) {
    // Binary32 cases of the binary32 model's operations take its path; conversions and
    // every other format, the format model's.
    const std::optional<OperationCase> test_case =
        options.format ? std::nullopt : ParseOperationLine(text);
    // With a format set, test_case is always empty and the case goes to the format model. Without
    // one, f32_to_f16 fails the binary32 parser but parses here as kF32, which is also what
    // value_or passes on. A text that neither parser accepts falls through to the message below.
    if (!test_case && (options.format || ParseFormatCase(text, Format::kF32))) {
      if (!ExpectInFormat(options, platform, options.format.value_or(Format::kF32), text, out,
                          err)) {
        status = kExitTrouble;
      }
      continue;
    }
    if (!test_case) {
      std::fprintf(err,
                   "fpu-check: not a case of 17 characters, nor an operation's name and "
                   "operands: '%s'\n",
                   EscapeBytes(text).c_str());
      status = kExitTrouble;
      continue;
    }
    const Operation operation = test_case->operation;
    // Operations without a sign of their own, such as sqrt, need the ieee reading. Format model
    // cases have already left the loop body, so this rule does not touch them.
    if (InfoOf(operation).symbol == '\0' && options.reading != Reading::kIeee) {
      std::fprintf(err,
                   "fpu-check: '%s': the workbench reading has + - * / only; add --model ieee\n",
                   EscapeBytes(text).c_str());
      status = kExitTrouble;
      continue;
    }
    const std::optional<std::uint32_t> expected =
        ExpectedOperation(*test_case, options.reading, options.rounding, platform).pattern;
    const std::string line = FormatOperationLine(*test_case);
    // A missing pattern is an answer, not a failure: the line says none twice and the status stays
    // as it was.
    if (expected) {
      std::fprintf(out, "%s %s %s\n", line.c_str(), FormatResult(operation, *expected).c_str(),
                   ValueText(operation, *expected, options.reading).c_str());
    } else {
      std::fprintf(out, "%s none none\n", line.c_str());
    }
  }
  std::fflush(out);
  return status;
}

}  // namespace fpw
