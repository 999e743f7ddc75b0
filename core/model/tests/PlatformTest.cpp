// The implementation choices of each platform: NaN results, min and max, invalid conversions,
// and the record that holds them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/model/ExpectedOperation.h"
#include "core/model/HexWord.h"
#include "core/model/Platform.h"

namespace fpw {
namespace {

constexpr std::uint8_t NV = kFlagInvalid;

const Platform kRiscV = PlatformOf(Architecture::kRiscV);
const Platform kX86 = PlatformOf(Architecture::kX86);
const Platform kArm = PlatformOf(Architecture::kArm);

std::string Describe(const ExpectedResult& result) {
  return (result.pattern ? FormatHexWord(*result.pattern) : std::string("nothing")) + " " +
         FormatHexWord(result.flags).substr(6);
}

ExpectedResult Expected(const char* line, const Platform& platform,
                        Rounding rounding = Rounding::kNearEven) {
  const std::optional<OperationCase> test_case = ParseOperationLine(line);
  if (!test_case) {
    ADD_FAILURE() << "not a case: " << line;
    return {};
  }
  return ExpectedOperation(*test_case, Reading::kIeee, rounding, platform);
}

struct NaNCase {
  const char* line;
  std::uint32_t riscv;
  std::uint32_t x86;
  std::uint32_t arm;
  std::uint8_t flags;  // the same on every platform
};

// NaN results worked out by hand.
// x86 SSE: Intel 64 and IA-32 Architectures Software Developer's Manual, Vol. 1, 4.8.3.5
//   and Table 4-7 (NaN operands of SSE instructions): the first source operand's NaN when
//   it is one, else the second's, a signalling one quieted; the QNaN floating-point
//   indefinite FFC00000 for an invalid operation. fma's sources count as a, b, c.
// AArch64: Arm Architecture Reference Manual for A-profile, pseudocode FPProcessNaNs and
//   FPProcessNaNs3: the first signalling NaN operand, else the first quiet one, quieted;
//   FPDefaultNaN 7FC00000 for an invalid operation. FPMulAdd passes the addend first and
//   gives the default NaN for infinity times zero plus a quiet NaN.
// RISC-V F: the canonical NaN 7FC00000 for every NaN result.
constexpr NaNCase kNaNCases[] = {
    {"7FC00001+3F800000", 0x7FC00000, 0x7FC00001, 0x7FC00001, 0},   // first quiet
    {"3F800000+FFC00002", 0x7FC00000, 0xFFC00002, 0xFFC00002, 0},   // second quiet
    {"7FC00001+FFC00002", 0x7FC00000, 0x7FC00001, 0x7FC00001, 0},   // both quiet
    {"7FC00001*7F800002", 0x7FC00000, 0x7FC00001, 0x7FC00002, NV},  // quiet, signalling
    {"7F800003/FFC00002", 0x7FC00000, 0x7FC00003, 0x7FC00003, NV},  // signalling, quiet
    {"FF800001-7FA00002", 0x7FC00000, 0xFFC00001, 0xFFC00001, NV},  // both signalling
    {"7F800000-7F800000", 0x7FC00000, 0xFFC00000, 0x7FC00000, NV},  // inf - inf
    {"00000000/80000000", 0x7FC00000, 0xFFC00000, 0x7FC00000, NV},  // 0 / 0
    {"sqrt BF800000", 0x7FC00000, 0xFFC00000, 0x7FC00000, NV},
    {"sqrt FFA00005", 0x7FC00000, 0xFFE00005, 0xFFE00005, NV},
    {"rem 3F800000 7FC00004", 0x7FC00000, 0x7FC00004, 0x7FC00004, 0},
    {"rem 7F800000 3F800000", 0x7FC00000, 0xFFC00000, 0x7FC00000, NV},
    {"rint 7F800006", 0x7FC00000, 0x7FC00006, 0x7FC00006, NV},
    {"nearbyint FFC00007", 0x7FC00000, 0xFFC00007, 0xFFC00007, 0},
    // fma: x86 reads a, b, c; arm reads c, a, b.
    {"fma 7FC00001 3F800000 7FC00003", 0x7FC00000, 0x7FC00001, 0x7FC00003, 0},
    {"fma 7FC00001 7F800002 7FC00003", 0x7FC00000, 0x7FC00001, 0x7FC00002, NV},
    {"fma 3F800000 7FC00002 3F800000", 0x7FC00000, 0x7FC00002, 0x7FC00002, 0},
    {"fma 7F800000 00000000 7FC00003", 0x7FC00000, 0x7FC00003, 0x7FC00000, NV},
    {"fma 7F800000 00000000 7F800003", 0x7FC00000, 0x7FC00003, 0x7FC00003, NV},
    {"fma 7F800000 3F800000 FF800000", 0x7FC00000, 0xFFC00000, 0x7FC00000, NV},
};

TEST(PlatformNaN, HandWorkedPayloads) {
  for (const NaNCase& c : kNaNCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Describe(Expected(c.line, kRiscV)), Describe({c.riscv, c.flags}));
    EXPECT_EQ(Describe(Expected(c.line, kX86)), Describe({c.x86, c.flags}));
    EXPECT_EQ(Describe(Expected(c.line, kArm)), Describe({c.arm, c.flags}));
  }
}

// The default-NaN mode gives the platform's default NaN for every NaN result, and the rule
// given on its own wins over the platform's.
TEST(PlatformNaN, DefaultNaNModeAndRuleAlone) {
  PlatformOptions arm_default{.architecture = Architecture::kArm, .nan = NaNRule::kDefault};
  PlatformOptions x86_default{.architecture = Architecture::kX86, .nan = NaNRule::kDefault};
  PlatformOptions riscv_with_x86_nan{.nan = NaNRule::kX86};
  for (const char* line : {"7FC00001+3F800000", "fma 7FC00001 7F800002 7FC00003", "sqrt FFA00005",
                           "7F800000-7F800000"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(*Expected(line, arm_default.Resolved()).pattern, 0x7FC00000u);
    EXPECT_EQ(*Expected(line, x86_default.Resolved()).pattern, 0xFFC00000u);
    EXPECT_EQ(Expected(line, riscv_with_x86_nan.Resolved()), Expected(line, kX86));
  }
}

// Results that are no NaN, and the workbench reading, are the same on every platform.
TEST(PlatformNaN, OtherResultsUnchanged) {
  for (const char* line : {"3F800000+40000000", "min 7FC00000 3F800000", "f2i 7FC00000",
                           "lt 7FC00000 3F800000", "sqrt 40800000"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Expected(line, PlatformOptions{.architecture = Architecture::kX86,
                                             .min_max = MinMax::kMinimumNumber,
                                             .int_overflow = IntOverflow::kRiscV}
                                 .Resolved()),
              Expected(line, kRiscV));
  }
  const OperationCase sum{Operation::kAdd, {0x7F800001, 0x3F800000, 0}};
  EXPECT_EQ(ExpectedOperation(sum, Reading::kWorkbench, Rounding::kNearEven, kX86),
            ExpectedOperation(sum, Reading::kWorkbench, Rounding::kNearEven, kRiscV));
}

struct MinMaxCase {
  const char* line;
  ExpectedResult minimum_number;
  ExpectedResult min_num;
  ExpectedResult minimum;
  ExpectedResult x86;
};

// min and max of each convention, NaN results canonical. minimumNumber and minimum after
// IEEE 754-2019 5.3.1, minNum after IEEE 754-2008 5.3.1 (-0 below +0, as RISC-V F 2.0 and
// Arm's FMINNM take it), x86 after MINSS/MAXSS in Intel's manual, Vol. 2: the second source
// as it stands when either is a NaN or both are zeros, invalid for any NaN.
const MinMaxCase kMinMaxCases[] = {
    {"min 00000000 80000000", {0x80000000}, {0x80000000}, {0x80000000}, {0x80000000}},
    {"min 80000000 00000000", {0x80000000}, {0x80000000}, {0x80000000}, {0x00000000}},
    {"max 80000000 00000000", {0x00000000}, {0x00000000}, {0x00000000}, {0x00000000}},
    {"max 00000000 80000000", {0x00000000}, {0x00000000}, {0x00000000}, {0x80000000}},
    {"min BF800000 3F800000", {0xBF800000}, {0xBF800000}, {0xBF800000}, {0xBF800000}},
    {"max BF800000 3F800000", {0x3F800000}, {0x3F800000}, {0x3F800000}, {0x3F800000}},
    {"min 7FC00000 3F800000", {0x3F800000}, {0x3F800000}, {0x7FC00000}, {0x3F800000, NV}},
    {"min 3F800000 FFC00001", {0x3F800000}, {0x3F800000}, {0x7FC00000}, {0xFFC00001, NV}},
    {"min 7F800001 3F800000",
     {0x3F800000, NV},
     {0x7FC00000, NV},
     {0x7FC00000, NV},
     {0x3F800000, NV}},
    {"max 3F800000 7F800001",
     {0x3F800000, NV},
     {0x7FC00000, NV},
     {0x7FC00000, NV},
     {0x7F800001, NV}},
    {"max 7FC00000 FFC00000", {0x7FC00000}, {0x7FC00000}, {0x7FC00000}, {0xFFC00000, NV}},
    {"min 7F800001 7FC00000",
     {0x7FC00000, NV},
     {0x7FC00000, NV},
     {0x7FC00000, NV},
     {0x7FC00000, NV}},
};

TEST(MinOrMax, EachConvention) {
  for (const MinMaxCase& c : kMinMaxCases) {
    SCOPED_TRACE(c.line);
    const auto with = [&](MinMax convention) {
      return Describe(Expected(c.line, PlatformOptions{.min_max = convention}.Resolved()));
    };
    EXPECT_EQ(with(MinMax::kMinimumNumber), Describe(c.minimum_number));
    EXPECT_EQ(with(MinMax::kMinNum), Describe(c.min_num));
    EXPECT_EQ(with(MinMax::kMinimum), Describe(c.minimum));
    EXPECT_EQ(with(MinMax::kX86), Describe(c.x86));
  }
}

// A NaN from min or max follows the platform's NaN rule: Arm's FMIN and FMINNM process
// their NaN operands as every other instruction does.
TEST(MinOrMax, NaNResultsFollowThePlatform) {
  EXPECT_EQ(Describe(Expected("min 7FC00002 7F800003", kArm)), Describe({0x7FC00003, NV}));
  EXPECT_EQ(Describe(Expected("max 3F800000 FFC00002", kArm)), Describe({0xFFC00002, 0}));
  const Platform arm_min_num =
      PlatformOptions{.architecture = Architecture::kArm, .min_max = MinMax::kMinNum}.Resolved();
  EXPECT_EQ(Describe(Expected("min 7F800003 3F800000", arm_min_num)), Describe({0x7FC00003, NV}));
  EXPECT_EQ(Describe(Expected("min 7FC00003 3F800000", arm_min_num)), Describe({0x3F800000, 0}));
}

// Invalid conversions of each policy: a NaN, above the range, below it.
TEST(InvalidConversions, EachPolicy) {
  constexpr struct {
    const char* line;
    std::uint32_t riscv;
    std::uint32_t x86;
    std::uint32_t arm;
  } kCases[] = {
      {"f2i 7FC00000", 0x7FFFFFFF, 0x80000000, 0x00000000},
      {"f2i 4F000000", 0x7FFFFFFF, 0x80000000, 0x7FFFFFFF},
      {"f2i CF000001", 0x80000000, 0x80000000, 0x80000000},
      {"f2u FFC00000", 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000},
      {"f2u 4F800000", 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
      {"f2u BF800000", 0x00000000, 0xFFFFFFFF, 0x00000000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Expected(c.line, kRiscV), (ExpectedResult{c.riscv, NV}));
    EXPECT_EQ(Expected(c.line, kX86), (ExpectedResult{c.x86, NV}));
    EXPECT_EQ(Expected(c.line, kArm), (ExpectedResult{c.arm, NV}));
  }
}

// --no-exact takes inexact from f2i and f2u only; invalid stays.
TEST(InvalidConversions, NotExactKeepsInvalid) {
  const Platform not_exact = PlatformOptions{.exact_conversions = false}.Resolved();
  EXPECT_EQ(Expected("f2i 3FC00000", not_exact), (ExpectedResult{2, 0}));
  EXPECT_EQ(Expected("f2u BE800000", not_exact, Rounding::kOdd), (ExpectedResult{0, NV}));
  EXPECT_EQ(Expected("rint 3FC00000", not_exact), (ExpectedResult{0x40000000, kFlagInexact}));
}

TEST(Platform, EachArchitecturesChoicesAndNames) {
  EXPECT_EQ(Platform(), kRiscV);
  EXPECT_EQ(kX86.tininess, Tininess::kAfterRounding);
  EXPECT_EQ(kArm.tininess, Tininess::kBeforeRounding);
  EXPECT_EQ(kArm.min_max, MinMax::kMinimum);
  EXPECT_EQ(DefaultNaNOf(kX86), 0xFFC00000u);
  for (const Architecture architecture :
       {Architecture::kRiscV, Architecture::kX86, Architecture::kArm}) {
    const Platform platform = PlatformOf(architecture);
    EXPECT_EQ(ParseArchitecture(ArchitectureName(architecture)), architecture);
    EXPECT_EQ(ParseNaNRule(NaNRuleName(platform.nan)), platform.nan);
    EXPECT_EQ(ParseMinMax(MinMaxName(platform.min_max)), platform.min_max);
    EXPECT_EQ(ParseIntOverflow(IntOverflowName(platform.int_overflow)), platform.int_overflow);
  }
  EXPECT_EQ(ParseMinMax("minNum"), MinMax::kMinNum);
  EXPECT_EQ(ParseNaNRule("default"), NaNRule::kDefault);
  EXPECT_EQ(ParseArchitecture("x8"), std::nullopt);
  EXPECT_EQ(ParseMinMax("minimumnumber"), std::nullopt);
}

}  // namespace
}  // namespace fpw
