/*
 * Turns a text of operations into cases of the format model and then fills in their operands, at
 * random or exhaustively. Parsing yields one FormatCase per listed operation, which then serves as
 * a template: Next copies it and sets the operands. Random drawing advances only the engine, while
 * the exhaustive walk advances only an operation index and a pattern counter. Both take the width
 * of an operand from OperandBits and the number of operands from the operation's info.
 */
#include "check/cases/FormatCaseSource.h"

#include "core/formats/FormatCaseText.h"

namespace fpw {
namespace {

// The low `bits` bits set: 8 gives 0xFF. Shifting a 64-bit value by 64 is undefined in C++, so
// full width is handled apart.
std::uint64_t MaskOf(int bits) {
  return bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

// The operand bits of all of a case's operands together.
int AllOperandBits(const FormatCase& test_case) {
  return InfoOf(test_case.operation).operand_count * OperandBits(test_case);
}

// A symbol is replaced by its name before parsing, so messages quote the name: "+" in e4m3 is
// reported as 'add'.
std::optional<FormatCase> OperationOf(std::string_view name, Format format, std::string& error) {
  constexpr std::string_view kSymbols = "+-*/";
  constexpr std::string_view kSymbolNames[] = {"add", "sub", "mul", "div"};
  if (name.size() == 1 && kSymbols.find(name[0]) != kSymbols.npos) {
    name = kSymbolNames[kSymbols.find(name[0])];
  }
  const std::optional<FormatCase> test_case = ParseFormatOperation(name, format);
  if (!test_case) {
    error = "not an operation of the format model: '" + std::string(name) + "'";
    return std::nullopt;
  }
  // The test is on the format given for the whole list, not on a conversion's FROM, so a
  // conversion passes here whatever that format is.
  if (test_case->operation != FormatOperation::kConvert && InfoOf(format).eight_bit) {
    error = std::string(InfoOf(format).name) + " has conversions only (FROM_to_TO), not '" +
            std::string(name) + "'";
    return std::nullopt;
  }
  return test_case;
}

}  // namespace

std::optional<std::vector<FormatCase>> FormatOperationsOf(std::string_view ops, Format format,
                                                          std::string& error) {
  std::vector<FormatCase> operations;
  // A set of symbols, one a character, or names, a comma after each but the last.
  const bool symbols = !ops.empty() && ops.find_first_not_of("+-*/") == ops.npos;
  // After a comma the loop runs once more even if nothing is left, so "sqrt," ends in an empty
  // name and is refused rather than read as "sqrt". A set of symbols simply ends when it is used
  // up.
  while (!ops.empty() || (!symbols && !operations.empty())) {
    const std::size_t end = symbols ? 1 : ops.find(',');
    const std::optional<FormatCase> test_case = OperationOf(ops.substr(0, end), format, error);
    if (!test_case) return std::nullopt;
    operations.push_back(*test_case);
    // The last name has no comma after it. Going on would add 1 to npos, which wraps to 0, and the
    // same name would be read forever.
    if (end == ops.npos) break;
    ops.remove_prefix(end + (symbols ? 0 : 1));
  }
  if (operations.empty()) {
    error = "no operation";
    return std::nullopt;
  }
  return operations;
}

FormatCaseSource::FormatCaseSource(std::vector<FormatCase> operations, CaseGenerator generator,
                                   std::uint64_t seed)
    : operations_(std::move(operations)), generator_(generator), engine_(seed) {}

std::optional<FormatCase> FormatCaseSource::Next() {
  if (generator_ != CaseGenerator::kExhaustive) {
    // A lone operation takes no draw to choose it, so the engine's values all go to operands.
    // Changing the number or order of draws changes the cases a seed gives. The list must not be
    // empty, or the modulo divides by zero.
    FormatCase test_case =
        operations_[operations_.size() == 1 ? 0 : engine_() % operations_.size()];
    const std::uint64_t mask = MaskOf(OperandBits(test_case));
    for (int i = 0; i < InfoOf(test_case.operation).operand_count; ++i) {
      test_case.operands[static_cast<std::size_t>(i)] = engine_() & mask;
    }
    return test_case;
  }
  // Step 1: past the last pattern of an operation, the next operation's first.
  while (operation_ < operations_.size() &&
         pattern_ > MaskOf(AllOperandBits(operations_[operation_]))) {
    ++operation_;
    pattern_ = 0;
  }
  if (operation_ == operations_.size()) return std::nullopt;
  // Step 2: the operands side by side in the pattern, the first in its top bits.
  FormatCase test_case = operations_[operation_];
  const int bits = OperandBits(test_case);
  const int count = InfoOf(test_case.operation).operand_count;
  for (int i = 0; i < count; ++i) {
    // With one operand the shift is 0 and the operand is the pattern itself. Two operands of 8
    // bits would split 0x1234 into 0x12 and 0x34.
    test_case.operands[static_cast<std::size_t>(i)] =
        pattern_ >> ((count - 1 - i) * bits) & MaskOf(bits);
  }
  ++pattern_;
  return test_case;
}

std::optional<std::uint64_t> FormatCaseSource::ExhaustiveCount(
    const std::vector<FormatCase>& operations) {
  std::uint64_t count = 0;
  for (const FormatCase& test_case : operations) {
    // One operation that is too wide leaves the whole list without a count. Testing first also
    // keeps the shift below at 16 or less.
    if (AllOperandBits(test_case) > kExhaustiveBits) return std::nullopt;
    count += std::uint64_t{1} << AllOperandBits(test_case);
  }
  return count;
}

}  // namespace fpw
