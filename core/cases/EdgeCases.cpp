/*
 * Mixes a systematic walk over tables of edge values with randomly drawn edge operands. Next
 * repeats a short cycle of steps at each position of the walk; the step decides which operands
 * come from the walk and which are drawn. The last step of a cycle moves the walk on, and the
 * cases end when walk_size_ positions are done. Each set of operands goes to every operation of
 * the list before the next is made, so the operations must share one shape.
 */
#include "core/cases/EdgeCases.h"

#include <array>
#include <span>
#include <utility>

#include "core/cases/EdgeTables.h"
#include "core/cases/IntegerEdgeTables.h"

namespace fpw {
namespace {

constexpr std::uint32_t kIntegerCount = kIntegerPatterns.size();

// Which operands of each case of a run are walked ones: bit 0 A, 1 B, 2 C.
constexpr std::array<std::uint8_t, 6> kLevelOnePairs = {0, 1, 0, 2, 0, 3};
constexpr std::array<std::uint8_t, 2> kLevelTwoPairs = {0, 3};
// As masks, 4 is C alone and 5 is A with C. Each non-empty choice of walked operands occurs once
// in the nine steps, and two steps are wholly random.
constexpr std::array<std::uint8_t, 9> kLevelOneTriples = {0, 1, 2, 4, 0, 3, 5, 6, 7};
constexpr std::array<std::uint8_t, 2> kLevelTwoTriples = {0, 7};

std::span<const std::uint8_t> WalkedInRun(EdgeLevel level, int operand_count) {
  if (operand_count == 2) {
    if (level == EdgeLevel::kOne) return kLevelOnePairs;
    return kLevelTwoPairs;
  }
  if (level == EdgeLevel::kOne) return kLevelOneTriples;
  return kLevelTwoTriples;
}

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

// A single operand has no mask table: its cycle is random steps closed by one walked step, two
// random at level one and one at level two.
std::uint32_t CycleLength(EdgeLevel level, int operand_count) {
  if (operand_count == 1) return level == EdgeLevel::kTwo ? 2 : 3;
  return static_cast<std::uint32_t>(WalkedInRun(level, operand_count).size());
}

// Walked operands of two and three operand cases, each of them.
std::uint64_t TupleWalk(EdgeLevel level) {
  return kWalkExponents.size() * WalkSignificandCount(level);
}

// Walked operands, or walked integer sums, or walked pairs or triples.
std::uint64_t WalkSize(EdgeLevel level, Operation operation) {
  const int operand_count = InfoOf(operation).operand_count;
  if (TakesIntegers(operation)) {
    // Level two sums unordered pairs, a pattern with itself included: 3 patterns would give 3 * 4
    // / 2 = 6 sums. OneOperand must step through the same number.
    return level == EdgeLevel::kOne ? kIntegerCount : kIntegerCount * (kIntegerCount + 1) / 2;
  }
  if (operand_count == 1)
    return std::uint64_t{kDrawnExponents.size()} * WalkSignificandCount(level);
  const std::uint64_t walk = TupleWalk(level);
  return operand_count == 2 ? walk * walk : walk * walk * walk;
}

}  // namespace

std::uint32_t DrawEdgeInteger(EdgeRandom& random) {
  switch (random.Below(4)) {
    case 0:
      return kIntegerPatterns[random.Below(kIntegerCount)];
    case 1: {
      const std::uint32_t first = kIntegerPatterns[random.Below(kIntegerCount)];
      // The sum wraps modulo 2^32, so 0xFFFFFFFF + 1 gives 0.
      return first + kIntegerPatterns[random.Below(kIntegerCount)];
    }
    case 2:
      return random.Bits32();
    default: {
      // The random shift varies the magnitude: a shift of 28 leaves 0 to 15. Half the results are
      // then negated in two's complement, 5 becoming 0xFFFFFFFB.
      const std::uint32_t low_bits = random.Bits32() >> random.Below(32);
      return random.Below(2) != 0 ? 0u - low_bits : low_bits;
    }
  }
}

// The initialisers after operations_ read the member, as the parameter has been moved from, so the
// class must declare operations_ before them. The first operation sets the shape for all. An empty
// list gets a walk of size 0, and Next ends at once.
EdgeCases::EdgeCases(EdgeLevel level, std::vector<Operation> operations, std::uint64_t seed)
    : level_(level),
      operations_(std::move(operations)),
      operand_count_(operations_.empty() ? 1 : InfoOf(operations_[0]).operand_count),
      integer_operand_(!operations_.empty() && TakesIntegers(operations_[0])),
      random_(seed),
      cycle_length_(CycleLength(level, operand_count_)),
      walk_size_(operations_.empty() ? 0 : WalkSize(level, operations_[0])) {}

bool EdgeCases::SameShape(Operation first, Operation second) {
  return InfoOf(first).operand_count == InfoOf(second).operand_count &&
         TakesIntegers(first) == TakesIntegers(second);
}

// Counts the cases of one operation; a generator with several operations gives this many for each.
std::uint64_t EdgeCases::CaseCount(EdgeLevel level, Operation operation) {
  return WalkSize(level, operation) * CycleLength(level, InfoOf(operation).operand_count);
}

// The significand varies fastest: with 10 significands, index 23 is exponent entry 2 with
// significand 3.
std::uint32_t EdgeCases::WalkedOperand(std::uint64_t index) const {
  const std::uint32_t significands = WalkSignificandCount(level_);
  const auto significand = static_cast<std::uint32_t>(index % significands);
  const auto exponent = static_cast<std::size_t>(index / significands);
  const std::uint32_t sign_and_exponent =
      operand_count_ == 1 ? kDrawnExponents[exponent] : kWalkExponents[exponent];
  return sign_and_exponent | WalkSignificand(level_, significand);
}

std::uint32_t EdgeCases::RandomOperand() {
  return integer_operand_ ? DrawEdgeInteger(random_) : DrawEdgeOperand(random_);
}

EdgeCases::Operands EdgeCases::OneOperand(bool walked) {
  if (!walked) return {RandomOperand(), 0, 0};
  if (!integer_operand_) return {WalkedOperand(walked_), 0, 0};
  if (level_ == EdgeLevel::kOne) return {kIntegerPatterns[walked_], 0, 0};
  const std::uint32_t sum = kIntegerPatterns[sum_first_] + kIntegerPatterns[sum_second_];
  // Starting the second index at the new first one skips pairs already summed in the other order:
  // with 3 patterns, (0, 2) is followed by (1, 1). A walked call changes this state, so it must
  // come once per walk position.
  if (++sum_second_ == kIntegerCount) sum_second_ = ++sum_first_;
  return {sum, 0, 0};
}

EdgeCases::Operands EdgeCases::Tuple(std::uint32_t step) {
  const std::uint8_t walked = WalkedInRun(level_, operand_count_)[step];
  const std::uint64_t walk = TupleWalk(level_);
  // The tuple's index counts in base `walk`, A its most significant digit.
  std::uint64_t place = operand_count_ == 2 ? walk : walk * walk;
  Operands operands{};
  for (std::size_t i = 0; i < static_cast<std::size_t>(operand_count_); ++i, place /= walk) {
    // With a walk of 10 and two operands, position 37 has place 10 for A, giving 3, and place 1
    // for B, giving 7. Only operands that are not walked use up random numbers.
    operands[i] = (walked >> i & 1) != 0 ? WalkedOperand(walked_ / place % walk) : RandomOperand();
  }
  return operands;
}

std::optional<OperationCase> EdgeCases::Next() {
  // Zero means that the last operands have been given to every operation and new ones are due.
  // Testing for the end only here lets a group finish: two operations give op0 X, op1 X, op0 Y,
  // op1 Y.
  if (next_operation_ == 0) {
    if (walked_ == walk_size_) return std::nullopt;
    const std::uint32_t step = in_cycle_++;
    const bool closes_run = in_cycle_ == cycle_length_;
    operands_ = operand_count_ == 1 ? OneOperand(closes_run) : Tuple(step);
    // The walk moves on only after the operands are made, so every step of a cycle sees the same
    // position.
    if (closes_run) {
      in_cycle_ = 0;
      ++walked_;
    }
  }
  const OperationCase test_case{operations_[next_operation_], operands_};
  next_operation_ = (next_operation_ + 1) % operations_.size();
  return test_case;
}

}  // namespace fpw
