#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/window/OperandSlot.h"
#include "workbench/state/RandomSource.h"
#include "workbench/state/WorkingLines.h"

namespace fpw {

// What a calculation shows: the text of txtResult and the four working lines.
struct CalculationTexts {
  std::string result;
  WorkingLines working;
};

// What a Generate shows: the 17-character case for txtString and its calculation.
struct GeneratedCase {
  std::string line;
  CalculationTexts calculation;
};

// The window's state record and the commands behind its buttons. Each command takes
// the texts it reads from the window and returns the texts it shows there, so the
// window only moves text; texts come in as UTF-16, the way the toolkit holds them, and
// go out as ASCII. Nothing is cleared between commands: what a command cannot load
// keeps its value from an earlier one.
class WorkbenchState {
 public:
  WorkbenchState() = default;
  // With a fixed clock, for showing that draws within one tick differ.
  explicit WorkbenchState(RandomSource::TickSource ticks) : random_(ticks) {}

  OperandSlot A;
  OperandSlot B;
  std::int16_t OpCode = 0;
  double Result = 0;
  bool StopRequested = false;

  // Turn: decodes `pattern` into A (B is re-decoded from its own bits) and returns the
  // text for txtTurnOut. A text shorter than eight characters shows A's earlier value.
  std::string Turn(std::u16string_view pattern);

  // The lower Calculate: decodes each non-empty CR LF line of `pasted` (txtLog(2)) and
  // returns the text for txtLog(1), one value and CR LF per line. Linear in the text.
  // With `patterns`, also appends to it the pattern that each decoded line left in A.
  std::string Match(std::u16string_view pasted, std::vector<std::uint32_t>* patterns = nullptr);
  // The same for the lines of the paste, as SplitLogLines gives them.
  std::string MatchLines(const std::vector<std::u16string_view>& lines,
                         std::vector<std::uint32_t>* patterns = nullptr);
  // Decodes one pasted line into A and appends its value and CR LF to `decoded`.
  void DecodeLogLine(std::u16string_view line, std::string& decoded);

  // The upper Calculate: OpCode from cboOp's selected index (-1 when the user typed),
  // A and B from the two entered patterns, then CalculateAll and ShowWorking.
  CalculationTexts Calculate(std::int16_t selected_index, std::u16string_view param0,
                             std::u16string_view param1);
  // Bits and decoded fields of both slots, then Result; returns the text for txtResult.
  std::string CalculateAll();
  WorkingLines ShowWorking() const;
  // Result = A.Value op B.Value; an OpCode outside 0..3 keeps the old Result.
  void ApplyOperator();

  // Generate: random digits for A and B and an operator drawn from `operator_set`
  // (txtOps), then CalculateAll and ShowWorking. The entered case is not touched.
  GeneratedCase Generate(std::u16string_view operator_set);
  // A whole number from lo to hi, each equally likely; lo when hi = lo - 1. The clock
  // reseeds the generator before every draw.
  float RandomInRange(std::int16_t hi, std::int16_t lo);
  // Sixteen draws: A.Nibbles(1..8), then B.Nibbles(1..8).
  void GenerateOperands();
  // OpCode from a random character of `operator_set` (an emoji is one character): "+" 0,
  // "-" 1, "*" 2, "/" 3, and 0 for any other character or an empty set.
  void PickRandomOperator(std::u16string_view operator_set);

 private:
  // Loads A from `pattern` as far as it can be read, then decodes both slots.
  void DecodeIntoA(std::u16string_view pattern);
  // Sets A's nibbles to `pattern`'s digits, then decodes both slots as DecodeIntoA does.
  void LoadPattern(std::uint32_t pattern);

  RandomSource random_;
};

}  // namespace fpw
