// Hand-worked results and flags of the operations beyond + - * /, in every mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "core/model/ExpectedOperation.h"
#include "core/model/HexWord.h"
#include "core/model/OperationCase.h"
#include "core/tests/OperationCornerCases.h"

namespace fpw {
namespace {

using test_support::CornerCase;
using test_support::kCornerCases;

TEST(ExpectedOperation, HandWorkedCornerCases) {
  for (const CornerCase& c : kCornerCases) {
    SCOPED_TRACE(c.name);
    const std::optional<OperationCase> test_case = ParseOperationLine(c.line);
    // Ends the test at a line that does not parse, before the loops dereference it.
    ASSERT_TRUE(test_case) << c.line;
    // Runs all six roundings, kOdd included; c.expected must hold its results in the order of
    // kRoundings.
    for (std::size_t mode = 0; mode < kRoundings.size(); ++mode) {
      SCOPED_TRACE(RoundingName(kRoundings[mode]));
      // Both settings are compared with the same flags, so a row fits this table only if its flags
      // do not depend on when tininess is detected.
      for (const Tininess tininess : {Tininess::kAfterRounding, Tininess::kBeforeRounding}) {
        const ExpectedResult got =
            ExpectedOperation(*test_case, Reading::kIeee, kRoundings[mode], {.tininess = tininess});
        // DEADDEAD takes the place of an absent pattern, which then fails as a plain mismatch. The
        // expected side is dereferenced, so every row needs a pattern.
        EXPECT_EQ(FormatHexWord(got.pattern.value_or(0xDEADDEAD)),
                  FormatHexWord(*c.expected[mode].pattern));
        EXPECT_EQ(got.flags, c.expected[mode].flags);
      }
    }
  }
}

// x86 gives its integer indefinite for every invalid conversion.
TEST(ExpectedOperation, X86InvalidConversions) {
  // 4F000000 is 2^31, one past the largest signed integer: kRiscV gives the nearest limit,
  // 7FFFFFFF, and kX86 gives 80000000. For f2u, -1 (BF800000) gives 0 and FFFFFFFF. The policies
  // agree on CF000001, where the lower limit is 80000000 itself.
  constexpr struct {
    const char* line;
    std::uint32_t riscv;
    std::uint32_t x86;
  } kCases[] = {
      {"f2i 4F000000", 0x7FFFFFFF, 0x80000000}, {"f2i 7FC00000", 0x7FFFFFFF, 0x80000000},
      {"f2i CF000001", 0x80000000, 0x80000000}, {"f2u 4F800000", 0xFFFFFFFF, 0xFFFFFFFF},
      {"f2u BF800000", 0x00000000, 0xFFFFFFFF}, {"f2u FFC00000", 0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    const OperationCase test_case = *ParseOperationLine(c.line);
    for (const auto& [policy, value] :
         {std::pair{IntOverflow::kRiscV, c.riscv}, std::pair{IntOverflow::kX86, c.x86}}) {
      const ExpectedResult got = ExpectedOperation(test_case, Reading::kIeee, Rounding::kNearEven,
                                                   {.int_overflow = policy});
      // The flags must be invalid alone, without inexact, under both policies.
      EXPECT_EQ(got, (ExpectedResult{value, kFlagInvalid})) << IntOverflowName(policy);
    }
  }
}

// The workbench reading has + - * / only.
TEST(ExpectedOperation, WorkbenchReadingHasNoOtherOperation) {
  for (const OperationInfo& info : kOperations) {
    if (info.symbol != '\0') continue;
    SCOPED_TRACE(info.name);
    const OperationCase test_case{info.operation, {0x3F800000, 0x3F800000, 0x3F800000}};
    EXPECT_EQ(ExpectedOperation(test_case, Reading::kWorkbench, Rounding::kNearEven),
              ExpectedResult{});
  }
}

}  // namespace
}  // namespace fpw
