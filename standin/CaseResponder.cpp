#include "standin/CaseResponder.h"

#include <optional>

#include "core/ExpectedResult.h"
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

std::optional<WordsCase> CaseResponder::ReadCase(std::string_view line) const {
  if (settings_.dialect == Dialect::kWords) return ParseWordsCase(line);
  const std::optional<TestCase> test_case = ParseCaseLine(line);
  if (!test_case) return std::nullopt;
  return WordsCase{*test_case, std::nullopt};
}

ResponseTiming CaseResponder::Respond(std::string_view line, std::string& out) {
  if (line.empty()) return {};
  const std::optional<WordsCase> read = ReadCase(line);
  if (!read) {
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
    const Rounding rounding = read->rounding.value_or(settings_.rounding);
    Reading reading = settings_.reading;
    ExpectedResult expected =
        ExpectedWithFlags(read->test_case, reading, rounding, settings_.tininess);
    if (!expected.pattern) {
      reading = Reading::kIeee;
      expected = ExpectedWithFlags(read->test_case, reading, rounding, settings_.tininess);
    }
    std::uint32_t pattern =
        FaultyAnswer(read->test_case, reading, rounding, *expected.pattern, faults.seeded);
    if (faults.answer_constant) pattern = *faults.answer_constant;
    if (FallsOn(faults.wrong_every, cases_)) pattern = WrongPattern(pattern, reading);
    expected.flags = FaultyFlags(expected.flags, faults.seeded);
    if (FallsOn(faults.wrong_flags_every, cases_)) expected.flags ^= kFlagInexact;
    std::string answer;
    if (settings_.dialect == Dialect::kWords) {
      AppendWordsAnswer(pattern, expected.flags, answer);
    } else {
      answer = FormatHexWord(pattern);
    }
    AppendLine(answer, out);
    if (FallsOn(faults.duplicate_every, cases_)) AppendLine(answer, out);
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
