#include "standin/CaseResponder.h"

#include <optional>

#include "core/HexWord.h"
#include "core/PatternFields.h"
#include "core/TestCase.h"

namespace fpw {
namespace {

constexpr std::string_view kNotACase = "error: not a case";
constexpr std::string_view kGarbled = "error: overflow";
constexpr std::string_view kUnaskedWord = "0000BEEF";
constexpr std::string_view kUnaskedText = "note: temperature 41 C";
constexpr std::string_view kBanner = "FPU-3000 build 20261222";

bool FallsOn(std::uint32_t every, std::uint64_t count) { return every != 0 && count % every == 0; }

// The right pattern with its last bit flipped; but where the ieee reading gives a NaN,
// which any other NaN would match, the infinity of its sign.
std::uint32_t WrongPattern(std::uint32_t pattern, Reading reading) {
  if (reading == Reading::kIeee && IsIeeeNaN(pattern)) return pattern & ~kFractionMask;
  return pattern ^ 1u;
}

}  // namespace

CaseResponder::CaseResponder(const ResponderSettings& settings) : settings_(settings) {}

void CaseResponder::AppendLine(std::string_view text, std::string& out) const {
  out.append(text);
  out.append(LineEndBytes(settings_.line_end));
}

ResponseTiming CaseResponder::Respond(std::string_view line, std::string& out) {
  if (line.empty()) return {};
  const std::optional<TestCase> test_case = ParseCaseLine(line);
  if (!test_case) {
    AppendLine(kNotACase, out);
    return {};
  }
  ++cases_;
  const FaultSettings& faults = settings_.faults;
  const bool note = FallsOn(faults.note_every, cases_);
  const bool note_before = note && ++notes_ % 2 == 1;
  if (note_before) AppendLine(kUnaskedWord, out);
  if (FallsOn(faults.drop_every, cases_)) {
    // Nothing for this case.
  } else if (FallsOn(faults.garble_every, cases_)) {
    AppendLine(kGarbled, out);
  } else {
    Reading reading = settings_.reading;
    std::optional<std::uint32_t> pattern = ExpectedPattern(*test_case, reading, settings_.rounding);
    if (!pattern) {
      reading = Reading::kIeee;
      pattern = ExpectedPattern(*test_case, reading, settings_.rounding);
    }
    if (faults.answer_constant) pattern = *faults.answer_constant;
    if (FallsOn(faults.wrong_every, cases_)) pattern = WrongPattern(*pattern, reading);
    AppendLine(FormatHexWord(*pattern), out);
    if (FallsOn(faults.duplicate_every, cases_)) AppendLine(FormatHexWord(*pattern), out);
  }
  if (note && !note_before) AppendLine(kUnaskedText, out);
  if (faults.banner_after != 0 && cases_ == faults.banner_after) {
    AppendLine(kBanner, out);
    AppendLine("> ", out);
  }
  return {FallsOn(faults.delay_every, cases_),
          faults.stall_after != 0 && cases_ == faults.stall_after};
}

}  // namespace fpw
