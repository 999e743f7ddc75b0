#include "standin/CaseResponder.h"

#include <optional>

#include "core/HexWord.h"
#include "core/PatternFields.h"
#include "core/TestCase.h"

namespace fpw {
namespace {

constexpr std::string_view kNotACase = "error: not a case";
constexpr std::string_view kGarbled = "error: overflow";

bool FallsOn(std::uint32_t every, std::uint64_t count) { return every != 0 && count % every == 0; }

// The right pattern with its last bit flipped; but where the ieee reading gives a NaN,
// which any other NaN would match, the infinity of its sign.
std::uint32_t WrongPattern(std::uint32_t pattern, Reading reading) {
  if (reading == Reading::kIeee && IsIeeeNaN(pattern)) return pattern & ~kFractionMask;
  return pattern ^ 1u;
}

}  // namespace

CaseResponder::CaseResponder(const ResponderSettings& settings) : settings_(settings) {}

void CaseResponder::Respond(std::string_view line, std::string& out) {
  if (line.empty()) return;
  const std::optional<TestCase> test_case = ParseCaseLine(line);
  if (!test_case) {
    out.append(kNotACase);
  } else {
    ++cases_;
    const FaultSettings& faults = settings_.faults;
    if (FallsOn(faults.drop_every, cases_)) return;
    if (FallsOn(faults.garble_every, cases_)) {
      out.append(kGarbled);
    } else {
      Reading reading = settings_.reading;
      std::optional<std::uint32_t> pattern =
          ExpectedPattern(*test_case, reading, settings_.rounding);
      if (!pattern) {
        reading = Reading::kIeee;
        pattern = ExpectedPattern(*test_case, reading, settings_.rounding);
      }
      pattern = FaultyAnswer(*test_case, reading, settings_.rounding, *pattern, faults.seeded);
      if (FallsOn(faults.wrong_every, cases_)) pattern = WrongPattern(*pattern, reading);
      out += FormatHexWord(*pattern);
    }
  }
  out.append(LineEndBytes(settings_.line_end));
}

}  // namespace fpw
