#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/model/ExceptionFlags.h"

namespace fpw {

// The choices IEEE 754 leaves to an implementation, where real units differ: which NaN a
// NaN result is, what min and max give for NaNs and zeros, when a result is tiny, what an
// invalid conversion to an integer gives, and whether f2i and f2u signal inexact. The model
// reads them from one record, Platform; a named architecture fills every field.

// The architectures whose choices the model knows.
enum class Architecture : std::uint8_t {
  kRiscV,  // RISC-V F
  kX86,    // x86 SSE
  kArm,    // AArch64 with the default-NaN mode off
};

// How the bits of a NaN result are chosen. "Quieted" sets the quiet bit (22) of a NaN
// operand and keeps its sign and the rest of its payload.
enum class NaNRule : std::uint8_t {
  kRiscV,    // always the canonical NaN 7FC00000
  kX86,      // the first NaN operand, quieted; FFC00000 where no operand is a NaN
  kArm,      // the first signalling NaN operand, else the first quiet one, quieted;
             // 7FC00000 where no operand is a NaN
  kDefault,  // always the architecture's default NaN (ARM's default-NaN mode)
};

// What min and max give.
enum class MinMax : std::uint8_t {
  kMinimumNumber,  // IEEE 754-2019 minimumNumber/maximumNumber: a NaN operand gives the other
                   // operand, two NaNs a NaN
  kMinNum,         // IEEE 754-2008 minNum/maxNum: a signalling NaN operand gives a NaN, a
                   // quiet one the other operand
  kMinimum,        // IEEE 754-2019 minimum/maximum: any NaN operand gives a NaN
  kX86,            // MINSS/MAXSS: the second operand when either is a NaN or both are zeros
};

// What a conversion to an integer gives when it is invalid (a NaN, or out of range after
// rounding). Each raises invalid alone.
enum class IntOverflow : std::uint8_t {
  kRiscV,  // the nearest end of the range: 7FFFFFFF (FFFFFFFF) for a NaN and above, 80000000
           // (00000000) below
  kX86,    // the integer indefinite: 80000000 signed, FFFFFFFF unsigned, for all of them
  kArm,    // the nearest end of the range, and 0 for a NaN
};

// The record every caller passes to the model. The default is RISC-V's.
struct Platform {
  Architecture architecture = Architecture::kRiscV;
  NaNRule nan = NaNRule::kRiscV;
  MinMax min_max = MinMax::kMinimumNumber;
  Tininess tininess = Tininess::kAfterRounding;
  IntOverflow int_overflow = IntOverflow::kRiscV;
  // f2i and f2u signal inexact when they round (TestFloat's -exact); false for -notexact.
  bool exact_conversions = true;

  friend bool operator==(const Platform&, const Platform&) = default;
};

// The choices of an architecture, every field filled:
//            nan     min_max         tininess  int_overflow
//   riscv    riscv   minimumNumber   after     riscv
//   x86      x86     x86             after     x86
//   arm      arm     minimum         before    arm
Platform PlatformOf(Architecture architecture);

// The choices as a command line gives them: an architecture, and the fields given on their
// own, which win over the architecture's whatever their order.
struct PlatformOptions {
  Architecture architecture = Architecture::kRiscV;
  std::optional<NaNRule> nan = std::nullopt;
  std::optional<MinMax> min_max = std::nullopt;
  std::optional<Tininess> tininess = std::nullopt;
  std::optional<IntOverflow> int_overflow = std::nullopt;
  bool exact_conversions = true;

  Platform Resolved() const;
};

// The NaN of an invalid operation (no NaN operand): 7FC00000, or FFC00000 for x86 and for
// the default of an x86 platform.
std::uint32_t DefaultNaNOf(const Platform& platform);

// The NaN result of an operation whose operands, in the order the rule reads them, are
// `operands` (those past `count` unused). One of them is a NaN, or none where the
// operation was invalid.
//   riscv: (7F800001, FFC00001) -> 7FC00000
//   x86:   (3F800000, FFA00001) -> FFE00001     (7FC00002, 7F800001) -> 7FC00002
//   arm:   (7FC00002, 7F800001) -> 7FC00001
std::uint32_t NaNResultOf(const Platform& platform, const std::array<std::uint32_t, 3>& operands,
                          int count);

// The names of each enumeration in its order: the one place they are spelled, read as an
// option's words (whose index is the enum's value) and by the functions below, which give
// nothing for any other name.
inline constexpr std::array<std::string_view, 3> kArchitectureNames = {"riscv", "x86", "arm"};
inline constexpr std::array<std::string_view, 4> kNaNRuleNames = {"riscv", "x86", "arm", "default"};
inline constexpr std::array<std::string_view, 4> kMinMaxNames = {"minimumNumber", "minNum",
                                                                 "minimum", "x86"};
inline constexpr std::array<std::string_view, 3> kIntOverflowNames = {"riscv", "x86", "arm"};

std::optional<Architecture> ParseArchitecture(std::string_view name);
std::string_view ArchitectureName(Architecture architecture);
std::optional<NaNRule> ParseNaNRule(std::string_view name);
std::string_view NaNRuleName(NaNRule rule);
std::optional<MinMax> ParseMinMax(std::string_view name);
std::string_view MinMaxName(MinMax convention);
std::optional<IntOverflow> ParseIntOverflow(std::string_view name);
std::string_view IntOverflowName(IntOverflow policy);

}  // namespace fpw
