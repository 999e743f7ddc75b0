#include "check/cli/ExpectCommand.h"

#include "check/cli/ExitStatus.h"
#include "core/FormatShort.h"
#include "core/HexWord.h"
#include "core/PatternValue.h"
#include "core/TestCase.h"
#include "core/Verdict.h"

namespace fpw {

int RunExpect(const ExpectOptions& options, std::FILE* out, std::FILE* err) {
  int status = kExitPassed;
  for (const auto& text : options.cases) {
    const auto test_case = ParseCaseLine(text);
    if (!test_case) {
      std::fprintf(err, "fpu-check: not a case of 17 characters: '%s'\n", text.c_str());
      status = kExitTrouble;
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
