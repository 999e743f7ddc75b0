#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "core/formats/FormatModel.h"
#include "core/model/ExpectedOperation.h"

namespace fpw {
namespace {

// Operands that the rules treat apart: zeros, the ends of the subnormals and normals,
// infinities, quiet and signalling NaNs with payloads, numbers around 1 and 2^31 and 2^32.
constexpr std::array<std::uint32_t, 24> kEdges = {
    0x00000000, 0x80000000, 0x00000001, 0x807FFFFF, 0x00800000, 0x80800001, 0x7F7FFFFF, 0xFF7FFFFE,
    0x7F800000, 0xFF800000, 0x7FC00000, 0xFFC00001, 0x7F800001, 0xFFA00003, 0x3F800000, 0xBF800001,
    0x3F7FFFFF, 0x3F000000, 0x4F000000, 0xCF000000, 0x4F800000, 0x4EFFFFFF, 0x3FC00000, 0x40400000,
};

// Mostly random bits; an edge, or a neighbour of the first operand in value, often enough
// that every rule's branch is met many times.
std::uint32_t Operand(std::mt19937_64& random, std::uint32_t first) {
  const std::uint64_t draw = random();
  switch (draw % 8) {
    case 0:
      return kEdges[(draw >> 8) % kEdges.size()];
    case 1:
      return first + static_cast<std::uint32_t>((draw >> 8) % 64) - 32;
    case 2:  // a near exponent: cancellation and close quotients
      return (first & 0xFF800000u) ^ static_cast<std::uint32_t>((draw >> 8) & 0x01FFFFFFu);
    default:
      return static_cast<std::uint32_t>(draw >> 16);
  }
}

// The new model in binary32 agrees with the binary32 model bit for bit, pattern and flags,
// for every operation, mode and platform: the strongest check of the generic rounding.
class Binary32Agreement : public testing::TestWithParam<OperationInfo> {};

TEST_P(Binary32Agreement, PatternAndFlagsBitForBit) {
  const OperationInfo& info = GetParam();
  constexpr int kCasesPerMode = 1'000'000;
  constexpr int kCases = kCasesPerMode * static_cast<int>(kRoundings.size());
  const std::array<Platform, 5> platforms = {
      PlatformOf(Architecture::kRiscV), PlatformOf(Architecture::kX86),
      PlatformOf(Architecture::kArm),
      PlatformOptions{Architecture::kX86, NaNRule::kDefault, MinMax::kMinNum,
                      Tininess::kBeforeRounding, IntOverflow::kArm, false}
          .Resolved(),
      PlatformOptions{Architecture::kRiscV, std::nullopt, MinMax::kMinimum}.Resolved()};
  std::mt19937_64 random(20270103 + static_cast<unsigned>(info.operation));
  {
    int failures = 0;
    for (int i = 0; i < kCases && failures < 5; ++i) {
      const Rounding rounding = kRoundings[static_cast<std::size_t>(i) % kRoundings.size()];
      const Platform& platform = platforms[(static_cast<std::size_t>(i) / 6) % platforms.size()];
      OperationCase old_case{info.operation, {}};
      old_case.operands[0] = Operand(random, 0);
      old_case.operands[1] = Operand(random, old_case.operands[0]);
      old_case.operands[2] = Operand(random, old_case.operands[0]);
      for (int k = info.operand_count; k < 3; ++k)
        old_case.operands[static_cast<std::size_t>(k)] = 0;
      const ExpectedResult want = ExpectedOperation(old_case, Reading::kIeee, rounding, platform);
      const FormatCase new_case{FormatOperationOf(info.operation),
                                Format::kF32,
                                Format::kF32,
                                {old_case.operands[0], old_case.operands[1], old_case.operands[2]}};
      const std::optional<WideResult> got = ExpectedInFormat(new_case, rounding, platform);
      ASSERT_TRUE(got.has_value());
      if (!want.pattern || *want.pattern != got->pattern || want.flags != got->flags) {
        ++failures;
        ADD_FAILURE() << FormatOperationLine(old_case) << " " << RoundingName(rounding) << " "
                      << ArchitectureName(platform.architecture) << " nan "
                      << NaNRuleName(platform.nan) << ": binary32 model " << std::hex
                      << want.pattern.value_or(0) << "/" << int{want.flags} << ", format model "
                      << got->pattern << "/" << int{got->flags};
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, Binary32Agreement, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<OperationInfo>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace fpw
