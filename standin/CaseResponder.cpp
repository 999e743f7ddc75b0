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

bool FallsOn(std::uint32_t every, std::uint64_t count) { return every != 0 && count % every == 0; }

// The right pattern with its last bit flipped; but where the ieee reading gives a NaN,
// which any other NaN would match, the infinity of its sign.
std::uint32_t WrongPattern(std::uint32_t pattern, Reading reading) {
  if (reading == Reading::kIeee && IsIeeeNaN(pattern)) return pattern & ~kFractionMask;
  return pattern ^ 1u;
}

}  // namespace

std::string_view LineEndBytes(LineEnd line_end) {
  switch (line_end) {
    case LineEnd::kCr:
      return "\r";
    case LineEnd::kLf:
      return "\n";
    case LineEnd::kCrLf:
      break;
  }
  return "\r\n";
}

CaseResponder::CaseResponder(const ResponderSettings& settings) : settings_(settings) {}

std::optional<WordsCase> CaseResponder::ReadCase(std::string_view line) const {
  if (settings_.dialect == Dialect::kWords) return ParseWordsCase(line);
  const std::optional<TestCase> test_case = ParseCaseLine(line);
  if (!test_case) return std::nullopt;
  return WordsCase{*test_case, std::nullopt};
}

void CaseResponder::Respond(std::string_view line, std::string& out) {
  if (line.empty()) return;
  const std::optional<WordsCase> read = ReadCase(line);
  if (!read) {
    out.append(kNotACase);
  } else {
    ++cases_;
    const FaultSettings& faults = settings_.faults;
    if (FallsOn(faults.drop_every, cases_)) return;
    if (FallsOn(faults.garble_every, cases_)) {
      out.append(kGarbled);
    } else {
      const Rounding rounding = read->rounding.value_or(settings_.rounding);
      Reading reading = settings_.reading;
      ExpectedResult expected =
          ExpectedWithFlags(read->test_case, reading, rounding, settings_.tininess);
      if (!expected.pattern) {
        reading = Reading::kIeee;
        expected = ExpectedWithFlags(read->test_case, reading, rounding, settings_.tininess);
      }
      std::uint32_t pattern = *expected.pattern;
      if (FallsOn(faults.wrong_every, cases_)) pattern = WrongPattern(pattern, reading);
      if (FallsOn(faults.wrong_flags_every, cases_)) expected.flags ^= kFlagInexact;
      if (settings_.dialect == Dialect::kWords) {
        AppendWordsAnswer(pattern, expected.flags, out);
      } else {
        out += FormatHexWord(pattern);
      }
    }
  }
  out.append(LineEndBytes(settings_.line_end));
}

}  // namespace fpw
