/*
 * Turns each received line into the bytes a unit would send back, spoiled as the fault settings
 * ask. Respond drives it: it parses the line, counts it in cases_ if it can be answered, then
 * appends the answer with any unasked lines around it. The periodic and one-time faults are
 * decided from cases_, so the count must go up before Answer runs. With a format set, the answer
 * is worked out before the count, since no counted fault changes its bits.
 */
#include "standin/CaseResponder.h"

#include <optional>

#include "core/formats/FormatCaseText.h"
#include "core/model/ExpectedOperation.h"
#include "core/model/HexWord.h"
#include "core/model/PatternFields.h"

namespace fpw {
namespace {

constexpr std::string_view kNotACase = "error: not a case";
constexpr std::string_view kGarbled = "error: overflow";
constexpr std::string_view kUnaskedWord = "0000BEEF";
constexpr std::string_view kUnaskedText = "note: temperature 41 C";
constexpr std::string_view kBanner = "FPU-3000 build 20261222";

// The zero test comes first, so a fault left at 0 is off and nothing is divided by zero. With 3,
// cases 3, 6 and 9 are hit.
bool FallsOn(std::uint32_t every, std::uint64_t count) { return every != 0 && count % every == 0; }

// The right result with its last bit flipped, which swaps a comparison's 0 and 1; but
// where the ieee reading gives a NaN, which any other NaN would match, the infinity of
// its sign.
std::uint32_t WrongResult(std::uint32_t result, ValueKind kind, Reading reading) {
  if (kind == ValueKind::kBinary32 && reading == Reading::kIeee && IsIeeeNaN(result)) {
    // Clearing the fraction keeps the sign and the all-ones exponent: FFC00000 becomes FF800000.
    return result & ~kFractionMask;
  }
  return result ^ 1u;
}

// The result with its sign bit flipped; a comparison's 0 and 1 swapped.
std::uint32_t SignFlipped(std::uint32_t result, ValueKind kind) {
  return kind == ValueKind::kBoolean ? result ^ 1u : result ^ kSignBit;
}

// A comparison's one digit; eight upper-case hex digits for every other result.
std::string FormatResult(std::uint32_t result, ValueKind kind) {
  if (kind == ValueKind::kBoolean) return std::string(1, result != 0 ? '1' : '0');
  return FormatHexWord(result);
}

}  // namespace

CaseResponder::CaseResponder(const ResponderSettings& settings) : settings_(settings) {}

void CaseResponder::AppendLine(std::string_view text, std::string& out) const {
  out.append(text);
  out.append(LineEndBytes(settings_.line_end));
}

std::optional<WordsCase> CaseResponder::ReadCase(std::string_view line) const {
  if (settings_.dialect == Dialect::kWords) return ParseWordsCase(line);
  const std::optional<OperationCase> test_case = ParseOperationLine(line);
  if (!test_case) return std::nullopt;
  // A case line has no place for a mode, so the empty rounding makes Answer fall back to the
  // unit's own.
  return WordsCase{*test_case, std::nullopt};
}

// Faults stack in a fixed order, each acting on what the one before left: seeded, constant, last
// bit, sign. The flags start from the right result, not from the spoiled one.
std::string CaseResponder::Answer(const WordsCase& read) const {
  const FaultSettings& faults = settings_.faults;
  const OperationCase& test_case = read.test_case;
  const ValueKind kind = InfoOf(test_case.operation).result;
  const Rounding rounding = read.rounding.value_or(settings_.rounding);
  const auto expected_in = [&](Reading reading) {
    return ExpectedOperation(test_case, reading, rounding, settings_.platform);
  };
  Reading reading = settings_.reading;
  ExpectedResult expected = expected_in(reading);
  // The reading is switched along with the result, because the NaN tests below must follow the
  // reading that gave the pattern. The dereference after this relies on the ieee reading having
  // one.
  if (!expected.pattern) {
    reading = Reading::kIeee;
    expected = expected_in(reading);
  }
  std::uint32_t result = *expected.pattern;
  result = FaultyAnswer(test_case, reading, rounding, result, faults.seeded);
  if (faults.answer_constant) {
    // A comparison must stay one digit: the constant 3F800000 answers it with 0, 3F800001 with 1.
    result = kind == ValueKind::kBoolean ? *faults.answer_constant & 1u : *faults.answer_constant;
  }
  if (FallsOn(faults.wrong_every, cases_)) result = WrongResult(result, kind, reading);
  const bool wrong_once = cases_ == faults.wrong_once;
  // This looks at the result after wrong_every: a 7FC00000 already made 7F800000 is no NaN any
  // more and gets its sign flipped, FF800000. The branch below serves two faults at once, so a
  // case hit by both is flipped once and not back again.
  if (wrong_once && kind == ValueKind::kBinary32 && reading == Reading::kIeee &&
      IsIeeeNaN(result)) {
    result = WrongResult(result, kind, reading);
  } else if (wrong_once || FallsOn(faults.flip_sign_every, cases_)) {
    result = SignFlipped(result, kind);
  }
  expected.flags = FaultyFlags(expected.flags, faults.seeded);
  if (FallsOn(faults.wrong_flags_every, cases_)) expected.flags ^= kFlagInexact;

  std::string answer = FormatResult(result, kind);
  if (settings_.dialect == Dialect::kCaseLines) return answer;
  std::string words;
  AppendWordsAnswer(answer, expected.flags, words);
  return words;
}

// Needs settings_.format. False with an empty answer means the line is no case; false with text
// means that text is the error line to send.
bool CaseResponder::AnswerInFormat(std::string_view line, std::string& answer) const {
  const std::optional<FormatCase> test_case = ParseFormatCase(line, *settings_.format);
  if (!test_case) return false;
  const std::optional<WideResult> result =
      ExpectedInFormat(*test_case, settings_.rounding, settings_.platform);
  answer = result
               ? FormatResultText(*test_case, result->pattern)
               : "error: " + std::string(InfoOf(*settings_.format).name) + " has conversions only";
  return result.has_value();
}

ResponseTiming CaseResponder::Respond(std::string_view line, std::string& out) {
  if (line.empty()) return {};
  std::optional<WordsCase> read;
  std::string format_answer;
  if (settings_.format) {
    if (!AnswerInFormat(line, format_answer)) {
      AppendLine(format_answer.empty() ? kNotACase : format_answer, out);
      return {};
    }
  } else {
    read = ReadCase(line);
    if (!read) {
      AppendLine(kNotACase, out);
      return {};
    }
    const OperationInfo& info = InfoOf(read->test_case.operation);
    if (info.symbol == '\0' && settings_.reading != Reading::kIeee) {
      AppendLine("error: " + std::string(info.name) + " needs --model ieee", out);
      return {};
    }
  }
  // Rejected lines have returned by now, so they do not shift which case a fault hits. The first
  // case counts as 1, which keeps a one-time fault set to 0 from matching.
  ++cases_;
  const FaultSettings& faults = settings_.faults;
  const bool note = FallsOn(faults.note_every, cases_);
  // notes_ advances only on a case that has a note. With note_every 2, case 2 gets the hex word
  // before, case 4 the text after.
  const bool note_before = note && ++notes_ % 2 == 1;
  if (note_before) AppendLine(kUnaskedWord, out);
  // A dropped case still gets its note, its banner and its timing.
  if (FallsOn(faults.drop_every, cases_)) {
    // Nothing for this case.
  } else if (FallsOn(faults.garble_every, cases_) || cases_ == faults.garble_once) {
    AppendLine(kGarbled, out);
  } else {
    const std::string answer = read ? Answer(*read) : format_answer;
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
