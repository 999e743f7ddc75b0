/*
 * Produces the case sequence of one operation by mixing operands walked from the tables with
 * random edge operands. Next takes the pairs of two-operand operations from an inner EdgeCases;
 * for the others it counts through runs, with in_cycle_ as the place in the run and walked_ as the
 * table entry, sum or triple that closes it. One EdgeRandom fills the random places, so a case
 * depends on the draws made for those before it.
 */
#include "core/cases/OperationEdgeCases.h"

#include <array>

#include "core/cases/EdgeTables.h"
#include "core/cases/IntegerEdgeTables.h"

namespace fpw {
namespace {

constexpr std::uint32_t kIntegerCount = kIntegerPatterns.size();

// Which operands of each case of a three-operand run are walked ones: bit 0 A, 1 B, 2 C.
constexpr std::array<std::uint8_t, 9> kLevelOneTriples = {0, 1, 2, 4, 0, 3, 5, 6, 7};
// CycleLength returns a literal 2 for level 2, which must stay equal to the size of this table.
constexpr std::array<std::uint8_t, 2> kLevelTwoTriples = {0, 7};

std::uint32_t WalkSignificandCount(EdgeLevel level) {
  return static_cast<std::uint32_t>(level == EdgeLevel::kOne ? kWalkSignificands.size()
                                                             : kSignificands.size());
}

std::uint32_t WalkSignificand(EdgeLevel level, std::uint32_t index) {
  return level == EdgeLevel::kOne ? kWalkSignificands[index] : kSignificands[index];
}

bool TakesIntegers(Operation operation) {
  return InfoOf(operation).operands != ValueKind::kBinary32;
}

std::uint32_t CycleLength(EdgeLevel level, int operand_count) {
  if (level == EdgeLevel::kTwo) return 2;
  return operand_count == 3 ? static_cast<std::uint32_t>(kLevelOneTriples.size()) : 3;
}

// Walked operands, or walked integer sums, or walked triples.
std::uint64_t WalkSize(EdgeLevel level, Operation operation) {
  const int operand_count = InfoOf(operation).operand_count;
  if (TakesIntegers(operation)) {
    // Counts unordered pairs, an entry with itself included: 124 x 125 / 2 = 7,750. OneOperandCase
    // steps through the same pairs.
    return level == EdgeLevel::kOne ? kIntegerCount : kIntegerCount * (kIntegerCount + 1) / 2;
  }
  if (operand_count == 1)
    return std::uint64_t{kDrawnExponents.size()} * WalkSignificandCount(level);
  // The product needs 64 bits: at level 2, 1,936 cubed is 7,256,313,856, which is past 2^32.
  const std::uint64_t walk = kWalkExponents.size() * WalkSignificandCount(level);
  return walk * walk * walk;
}

}  // namespace

std::uint32_t DrawEdgeInteger(EdgeRandom& random) {
  switch (random.Below(4)) {
    case 0:
      return kIntegerPatterns[random.Below(kIntegerCount)];
    case 1: {
      const std::uint32_t first = kIntegerPatterns[random.Below(kIntegerCount)];
      return first + kIntegerPatterns[random.Below(kIntegerCount)];
    }
    case 2:
      return random.Bits32();
    default: {
      // The shift is 0 to 31, never the undefined 32, so 32 down to 1 low bits remain: a shift of
      // 28 leaves a number from 0 to 15. Small magnitudes come up far more often this way than
      // from plain random bits.
      const std::uint32_t low_bits = random.Bits32() >> random.Below(32);
      // Unsigned subtraction wraps to the two's complement: 5 becomes 0xFFFFFFFB.
      return random.Below(2) != 0 ? 0u - low_bits : low_bits;
    }
  }
}

// Members are initialised in the order the class declares them, and cycle_length_ is computed from
// operand_count_, so operand_count_ must stay declared before it.
OperationEdgeCases::OperationEdgeCases(EdgeLevel level, Operation operation, std::uint64_t seed)
    : level_(level),
      operation_(operation),
      operand_count_(InfoOf(operation).operand_count),
      integer_operand_(TakesIntegers(operation)),
      random_(seed),
      cycle_length_(CycleLength(level, operand_count_)),
      walk_size_(WalkSize(level, operation)) {
  if (operand_count_ == 2) pairs_.emplace(level, "+", seed);
}

std::uint64_t OperationEdgeCases::CaseCount(EdgeLevel level, Operation operation) {
  const int operand_count = InfoOf(operation).operand_count;
  if (operand_count == 2) return EdgeCases::CasesPerOperator(level);
  return WalkSize(level, operation) * CycleLength(level, operand_count);
}

// The significand changes fastest: at level 1, index 5 is exponent entry 1 and significand entry
// 1, giving 0x00800001. The index must stay below exponents x significands, or the table lookup
// runs past its end.
std::uint32_t OperationEdgeCases::WalkedOperand(std::uint64_t index) const {
  const std::uint32_t significands = WalkSignificandCount(level_);
  const auto significand = static_cast<std::uint32_t>(index % significands);
  const auto exponent = static_cast<std::size_t>(index / significands);
  const std::uint32_t sign_and_exponent =
      operand_count_ == 1 ? kDrawnExponents[exponent] : kWalkExponents[exponent];
  return sign_and_exponent | WalkSignificand(level_, significand);
}

std::uint32_t OperationEdgeCases::RandomOperand() {
  return integer_operand_ ? DrawEdgeInteger(random_) : DrawEdgeOperand(random_);
}

OperationCase OperationEdgeCases::OneOperandCase(bool walked) {
  OperationCase test_case{operation_, {}};
  if (!walked) {
    test_case.operands[0] = RandomOperand();
  } else if (!integer_operand_) {
    test_case.operands[0] = WalkedOperand(walked_);
  } else if (level_ == EdgeLevel::kOne) {
    test_case.operands[0] = kIntegerPatterns[walked_];
  } else {
    test_case.operands[0] = kIntegerPatterns[sum_first_] + kIntegerPatterns[sum_second_];
    // The second index restarts at the new first one, so (0, 123) is followed by (1, 1) and no
    // pair returns in swapped order. After (123, 123) both indices are 124, past the table, but by
    // then walked_ reaches walk_size_ and Next stops before using them.
    if (++sum_second_ == kIntegerCount) sum_second_ = ++sum_first_;
  }
  return test_case;
}

OperationCase OperationEdgeCases::ThreeOperandCase(std::uint32_t step) {
  const std::uint8_t walked =
      level_ == EdgeLevel::kOne ? kLevelOneTriples[step] : kLevelTwoTriples[step];
  const std::uint64_t walk = kWalkExponents.size() * WalkSignificandCount(level_);
  // Reads walked_ as a three-digit number in base walk, C being the fastest digit: at level 1,
  // walked_ 88 gives A 0, B 1, C 0.
  const std::array<std::uint64_t, 3> indices = {walked_ / (walk * walk), walked_ / walk % walk,
                                                walked_ % walk};
  OperationCase test_case{operation_, {}};
  for (std::size_t i = 0; i < indices.size(); ++i) {
    test_case.operands[i] = (walked >> i & 1) != 0 ? WalkedOperand(indices[i]) : RandomOperand();
  }
  return test_case;
}

std::optional<OperationCase> OperationEdgeCases::Next() {
  if (pairs_) {
    const std::optional<TestCase> pair = pairs_->Next();
    if (!pair) return std::nullopt;
    return OperationCase{operation_, {pair->a, pair->b, 0}};
  }
  if (walked_ == walk_size_) return std::nullopt;
  const std::uint32_t step = in_cycle_++;
  // Tested after the increment above: in a run of three, step 2 leaves in_cycle_ at 3 and closes
  // it. walked_ may advance only once the case is built, since each step of a run reads the same
  // walked_.
  const bool closes_run = in_cycle_ == cycle_length_;
  const OperationCase test_case =
      operand_count_ == 3 ? ThreeOperandCase(step) : OneOperandCase(closes_run);
  if (closes_run) {
    in_cycle_ = 0;
    ++walked_;
  }
  return test_case;
}

}  // namespace fpw
