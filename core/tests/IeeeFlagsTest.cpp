#include <gtest/gtest.h>

#include "core/IeeeFlags.h"

namespace fpw {
namespace {

struct FlagCase {
  const char* line;
  Rounding rounding;
  std::optional<std::uint8_t> flags;
};

constexpr FlagCase kFlagCases[] = {
    {"3F800000+3F800000", Rounding::kNearEven, 0x00},  // exact
    {"3F800000/40400000", Rounding::kNearEven, 0x01},  // 1/3
    {"00800000*3F000000", Rounding::kNearEven, 0x00},  // exact subnormal: not underflow
    {"00800001*3F000000", Rounding::kNearEven, 0x03},  // tiny and inexact
    {"00FFFFFF*3F000000", Rounding::kNearEven, 0x03},  // 24 bits below 2^-126: tiny
    {"3F800001*007FFFFF", Rounding::kNearEven, 0x01},  // rounds up to 2^-126: not tiny after
    {"7F7FFFFF*40000000", Rounding::kNearEven, 0x05},  // overflow
    {"7F7FFFFF*40000000", Rounding::kMinMag, 0x05},
    {"3F800000/80000000", Rounding::kNearEven, 0x08},  // -infinity from zero
    {"00000000/00000000", Rounding::kNearEven, 0x10},  // invalid
    {"7F800000-7F800000", Rounding::kMax, 0x10},
    {"3F800000/40400000", Rounding::kNearMaxMag, std::nullopt},
};

TEST(IeeeExceptionFlags, EachFlag) {
  for (const FlagCase& c : kFlagCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(IeeeExceptionFlags(*ParseCaseLine(c.line), c.rounding), c.flags);
  }
}

}  // namespace
}  // namespace fpw
