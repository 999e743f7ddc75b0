#include "workbench/state/WorkbenchState.h"

#include <optional>
#include <utility>

#include "core/window/FormatShort.h"
#include "core/window/HexPattern.h"
#include "core/window/Operators.h"
#include "core/window/PatternValue.h"
#include "workbench/state/LogLines.h"

namespace fpw {
namespace {

// `value` as the value displays show it, and CR LF.
void AppendValue(double value, std::string& decoded) {
  char text[kFormatShortMaxLength];
  decoded.append(text, FormatShortInto(value, text));
  decoded += "\r\n";
}

}  // namespace

std::string WorkbenchState::Turn(std::u16string_view pattern) {
  DecodeIntoA(pattern);
  return FormatShort(A.Value);
}

std::string WorkbenchState::Match(std::u16string_view pasted,
                                  std::vector<std::uint32_t>* patterns) {
  return MatchLines(SplitLogLines(pasted), patterns);
}

std::string WorkbenchState::MatchLines(const std::vector<std::u16string_view>& lines,
                                       std::vector<std::uint32_t>* patterns) {
  // Room for the usual short value and its line break on every line, so that a paste of a
  // million lines does not copy its output again each time the text outgrows its buffer.
  constexpr std::size_t kUsualLineLength = 12;
  std::string decoded;
  decoded.reserve(lines.size() * kUsualLineLength);
  if (patterns != nullptr) patterns->reserve(patterns->size() + lines.size());
  // A line that starts with eight hex digits sets every nibble, so its value follows from
  // its pattern alone; A takes in the last such pattern only when another kind of line
  // needs its nibbles, and at the end. Digit by digit and bit by bit, the decoding of a
  // paste took as long as a tenth of showing its output.
  std::optional<std::uint32_t> pending;
  for (std::u16string_view line : lines) {
    if (const std::optional<std::uint32_t> whole = LeadingHexPattern(line)) {
      pending = whole;
      AppendValue(PatternValue(*whole, Reading::kWorkbench), decoded);
    } else {
      if (pending) LoadPattern(*std::exchange(pending, std::nullopt));
      DecodeLogLine(line, decoded);
    }
    if (patterns != nullptr) patterns->push_back(pending ? *pending : NibblesToPattern(A.Nibbles));
  }
  if (pending) LoadPattern(*pending);
  return decoded;
}

void WorkbenchState::DecodeLogLine(std::u16string_view line, std::string& decoded) {
  DecodeIntoA(line);
  AppendValue(A.Value, decoded);
}

CalculationTexts WorkbenchState::Calculate(std::int16_t selected_index, std::u16string_view param0,
                                           std::u16string_view param1) {
  OpCode = selected_index;
  ParseHexPattern(param0, A.Nibbles);
  ParseHexPattern(param1, B.Nibbles);
  CalculationTexts texts;
  texts.result = CalculateAll();
  texts.working = ShowWorking();
  return texts;
}

std::string WorkbenchState::CalculateAll() {
  NibblesToBits(A.Nibbles, A.Bits);
  NibblesToBits(B.Nibbles, B.Bits);
  DecodeOperands(A, B);
  ApplyOperator();
  return FormatShort(Result);
}

WorkingLines WorkbenchState::ShowWorking() const { return BuildWorkingLines(A, B, OpCode, Result); }

void WorkbenchState::LoadPattern(std::uint32_t pattern) {
  constexpr int kNibbles = 8;
  for (int i = 1; i <= kNibbles; ++i) {
    A.Nibbles(i) = Nibble(static_cast<int>(pattern >> (4 * (kNibbles - i)) & 0xF));
  }
  NibblesToBits(A.Nibbles, A.Bits);
  DecodeOperands(A, B);
}

void WorkbenchState::DecodeIntoA(std::u16string_view pattern) {
  ParseHexPattern(pattern, A.Nibbles);
  NibblesToBits(A.Nibbles, A.Bits);
  DecodeOperands(A, B);
}

void WorkbenchState::ApplyOperator() { fpw::ApplyOperator(OpCode, A.Value, B.Value, Result); }

}  // namespace fpw
