/*
 * Checks the value of a 32-bit pattern under two readings, which agree on the ordinary numbers
 * here and differ where the exponent field is 0 or 255.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/window/PatternValue.h"

namespace fpw {
namespace {

TEST(PatternValue, BothReadings) {
  const struct {
    std::uint32_t pattern;
    double workbench;
    double ieee;
  } cases[] = {
      {0x3F800000, 1.0, 1.0},
      {0xC0400000, -3.0, -3.0},
      {0x00000000, 0x1p-127, 0.0},
      {0x80000001, -(1 + 0x1p-23) * 0x1p-127, -0x1p-149},
      {0x7F7FFFFF, (2 - 0x1p-23) * 0x1p127, (2 - 0x1p-23) * 0x1p127},
      {0x7F800000, 0x1p128, std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(PatternValue(c.pattern, Reading::kWorkbench), c.workbench);
    EXPECT_EQ(PatternValue(c.pattern, Reading::kIeee), c.ieee);
  }
  // NaN is unequal even to itself, so EXPECT_EQ in the table could not check it.
  EXPECT_TRUE(std::isnan(PatternValue(0x7FC00000, Reading::kIeee)));
}

}  // namespace
}  // namespace fpw
