#include "workbench/state/WorkbenchState.h"

#include "core/FormatShort.h"
#include "core/HexPattern.h"
#include "core/Operators.h"
#include "workbench/state/LogLines.h"

namespace fpw {

std::string WorkbenchState::Turn(std::u16string_view pattern) {
  DecodeIntoA(pattern);
  return FormatShort(A.Value);
}

std::string WorkbenchState::Match(std::u16string_view pasted,
                                  std::vector<std::uint32_t>* patterns) {
  const std::vector<std::u16string_view> lines = SplitLogLines(pasted);
  // Room for the usual short value and its line break on every line, so that a paste of a
  // million lines does not copy its output again each time the text outgrows its buffer.
  constexpr std::size_t kUsualLineLength = 12;
  std::string decoded;
  decoded.reserve(lines.size() * kUsualLineLength);
  if (patterns != nullptr) patterns->reserve(patterns->size() + lines.size());
  for (std::u16string_view line : lines) {
    DecodeLogLine(line, decoded);
    if (patterns != nullptr) patterns->push_back(NibblesToPattern(A.Nibbles));
  }
  return decoded;
}

void WorkbenchState::DecodeLogLine(std::u16string_view line, std::string& decoded) {
  DecodeIntoA(line);
  char value[kFormatShortMaxLength];
  decoded.append(value, FormatShortInto(A.Value, value));
  decoded += "\r\n";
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

void WorkbenchState::DecodeIntoA(std::u16string_view pattern) {
  ParseHexPattern(pattern, A.Nibbles);
  NibblesToBits(A.Nibbles, A.Bits);
  DecodeOperands(A, B);
}

void WorkbenchState::ApplyOperator() { fpw::ApplyOperator(OpCode, A.Value, B.Value, Result); }

}  // namespace fpw
