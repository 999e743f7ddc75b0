/*
 * Proposes changed forms of a case for a shrinking search. FractionMoves and StepsTowardBias work
 * out the changes of one operand, WithField writes a moved exponent back, and SimplerCases pairs
 * each change with the other operand. Every candidate goes through one filter, which keeps it when
 * IsSimpler accepts it against the original and it is not yet listed, so the helpers may propose
 * repeats.
 */
#include "core/SimplerCases.h"

#include <algorithm>
#include <bit>

#include "core/CaseSimplicity.h"
#include "core/PatternFields.h"

namespace fpw {
namespace {

// The field must lie in 0 to 255; one outside would spill into the sign bit.
std::uint32_t WithField(std::uint32_t pattern, int field) {
  return (pattern & ~(kFieldMask << kFractionBits)) | static_cast<std::uint32_t>(field)
                                                          << kFractionBits;
}

int Field(std::uint32_t pattern) { return static_cast<int>(ExponentField(pattern)); }

// The fraction with its set bits from the lowest cleared, `count` of them.
std::uint32_t ClearLowBits(std::uint32_t fraction, int count) {
  // Each round clears the lowest set bit: 1011 with a count of 2 goes to 1010, then 1000.
  for (int i = 0; i < count && fraction != 0; ++i) fraction &= fraction - 1;
  return fraction;
}

// Fraction moves of one operand.
void FractionMoves(std::uint32_t pattern, std::vector<std::uint32_t>& out) {
  const std::uint32_t fraction = Fraction(pattern);
  const int set = std::popcount(fraction);
  if (set == 0) return;
  const std::uint32_t rest = pattern & ~kFractionMask;
  out.push_back(rest | ClearLowBits(fraction, 1));
  // With three set bits the half is one bit, the same move as above, and the filter drops the
  // repeat.
  if (set > 2) out.push_back(rest | ClearLowBits(fraction, set / 2));
  if (set > 1) out.push_back(rest);
}

// The steps toward the bias of a field: one, and halfway.
std::vector<int> StepsTowardBias(int field) {
  const int distance = std::abs(field - kBias);
  if (distance == 0) return {};
  const int direction = field > kBias ? -1 : 1;
  // A field 24 below the bias gives 1, 12 and 24, the last landing on the bias itself.
  std::vector<int> steps = {direction};
  if (distance > 1) steps.push_back(direction * (distance / 2));
  if (distance > 2) steps.push_back(direction * distance);
  return steps;
}

}  // namespace

std::vector<TestCase> SimplerCases(const TestCase& test_case) {
  std::vector<TestCase> cases;
  const auto add = [&](std::uint32_t a, std::uint32_t b) {
    const TestCase candidate{a, test_case.op, b};
    if (IsSimpler(candidate, test_case) &&
        std::find(cases.begin(), cases.end(), candidate) == cases.end()) {
      cases.push_back(candidate);
    }
  };
  const std::uint32_t a = test_case.a;
  const std::uint32_t b = test_case.b;

  std::vector<std::uint32_t> moves;
  FractionMoves(a, moves);
  for (const std::uint32_t moved : moves) add(moved, b);
  moves.clear();
  FractionMoves(b, moves);
  for (const std::uint32_t moved : moves) add(a, moved);

  for (const int step : StepsTowardBias(Field(a))) add(WithField(a, Field(a) + step), b);
  for (const int step : StepsTowardBias(Field(b))) add(a, WithField(b, Field(b) + step));
  // Both by the step of the one farther from the bias, where the other stays in range.
  const bool a_farther = std::abs(Field(a) - kBias) >= std::abs(Field(b) - kBias);
  for (const int step : StepsTowardBias(Field(a_farther ? a : b))) {
    const int a_field = Field(a) + step;
    const int b_field = Field(b) + step;
    // The nearer operand can be carried past the bias and out of range: fields 255 and 100 with
    // step -128 would become 127 and -28.
    if (a_field >= 0 && a_field <= static_cast<int>(kFieldMask) && b_field >= 0 &&
        b_field <= static_cast<int>(kFieldMask)) {
      add(WithField(a, a_field), WithField(b, b_field));
    }
  }

  add(a & kMagnitudeMask, b);
  add(a, b & kMagnitudeMask);
  add(a & kMagnitudeMask, b & kMagnitudeMask);
  return cases;
}

}  // namespace fpw
