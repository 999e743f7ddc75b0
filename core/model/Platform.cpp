/*
 * Turns an architecture and the choices given on their own into one Platform, and picks the bits
 * of a NaN result under it. PlatformOf copies a row of a constant table, Resolved lays the given
 * fields over that copy, and NaNResultOf falls back on DefaultNaNOf when it propagates no operand.
 * The name functions convert both ways through the header's arrays, and nothing here keeps mutable
 * state.
 */
#include "core/model/Platform.h"

#include <cstddef>

#include "core/model/Binary32Operand.h"
#include "core/model/FindName.h"
#include "core/model/PatternFields.h"

namespace fpw {
namespace {

constexpr std::uint32_t kX86DefaultNaN = 0xFFC00000u;

// clang-format off
constexpr std::array<Platform, 3> kPlatforms = {{
    {Architecture::kRiscV, NaNRule::kRiscV, MinMax::kMinimumNumber, Tininess::kAfterRounding,
     IntOverflow::kRiscV},
    {Architecture::kX86,   NaNRule::kX86,   MinMax::kX86,           Tininess::kAfterRounding,
     IntOverflow::kX86},
    {Architecture::kArm,   NaNRule::kArm,   MinMax::kMinimum,       Tininess::kBeforeRounding,
     IntOverflow::kArm},
}};
// clang-format on

static_assert(
    [] {
      // PlatformOf indexes the table by the enum's value, so a row out of place would silently
      // give another architecture's choices; this stops the build instead.
      for (std::size_t i = 0; i < kPlatforms.size(); ++i) {
        if (static_cast<std::size_t>(kPlatforms[i].architecture) != i) return false;
      }
      return true;
    }(),
    "the platforms stand in the order of the enum");

template <typename Enum, std::size_t N>
std::string_view Named(const std::array<std::string_view, N>& names, Enum value) {
  return names[static_cast<std::size_t>(value)];
}

}  // namespace

Platform PlatformOf(Architecture architecture) {
  return kPlatforms[static_cast<std::size_t>(architecture)];
}

Platform PlatformOptions::Resolved() const {
  Platform platform = PlatformOf(architecture);
  // A field left unset keeps the architecture's choice: arm with only nan given as riscv still
  // detects tininess before rounding.
  platform.nan = nan.value_or(platform.nan);
  platform.min_max = min_max.value_or(platform.min_max);
  platform.tininess = tininess.value_or(platform.tininess);
  platform.int_overflow = int_overflow.value_or(platform.int_overflow);
  platform.exact_conversions = exact_conversions;
  return platform;
}

std::uint32_t DefaultNaNOf(const Platform& platform) {
  // The rule decides before the architecture: arm with nan set to x86 gives FFC00000, x86 with nan
  // set to riscv gives 7FC00000. The architecture counts only under kDefault.
  const bool x86 = platform.nan == NaNRule::kX86 || (platform.nan == NaNRule::kDefault &&
                                                     platform.architecture == Architecture::kX86);
  return x86 ? kX86DefaultNaN : kDefaultNaN;
}

std::uint32_t NaNResultOf(const Platform& platform, const std::array<std::uint32_t, 3>& operands,
                          int count) {
  const auto first_of = [&](auto&& wanted) -> std::optional<std::uint32_t> {
    for (int i = 0; i < count; ++i) {
      const std::uint32_t operand = operands[static_cast<std::size_t>(i)];
      // The lowest index wins, and the OR leaves a NaN that is already quiet unchanged.
      if (wanted(operand)) return operand | kQuietBit;
    }
    return std::nullopt;
  };
  std::optional<std::uint32_t> propagated;
  if (platform.nan == NaNRule::kX86) {
    propagated = first_of(IsIeeeNaN);
  } else if (platform.nan == NaNRule::kArm) {
    // A signalling NaN wins even behind a quiet one, hence two passes; the second can only meet
    // quiet ones.
    propagated = first_of(IsSignallingNaN);
    if (!propagated) propagated = first_of(IsIeeeNaN);
  }
  return propagated.value_or(DefaultNaNOf(platform));
}

std::optional<Architecture> ParseArchitecture(std::string_view name) {
  return FindName<Architecture>(kArchitectureNames, name);
}
std::string_view ArchitectureName(Architecture architecture) {
  return Named(kArchitectureNames, architecture);
}
std::optional<NaNRule> ParseNaNRule(std::string_view name) {
  return FindName<NaNRule>(kNaNRuleNames, name);
}
std::string_view NaNRuleName(NaNRule rule) { return Named(kNaNRuleNames, rule); }
std::optional<MinMax> ParseMinMax(std::string_view name) {
  return FindName<MinMax>(kMinMaxNames, name);
}
std::string_view MinMaxName(MinMax convention) { return Named(kMinMaxNames, convention); }
std::optional<IntOverflow> ParseIntOverflow(std::string_view name) {
  return FindName<IntOverflow>(kIntOverflowNames, name);
}
std::string_view IntOverflowName(IntOverflow policy) { return Named(kIntOverflowNames, policy); }

}  // namespace fpw
