#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "core/model/SquareRoot.h"

namespace fpw {
namespace {

// Squares and their neighbours over the whole range, where an estimate off by one shows.
TEST(IntegerSquareRoot, SquaresAndTheirNeighbours) {
  std::mt19937_64 engine(17);
  for (int i = 0; i < 200'000; ++i) {
    const std::uint64_t root = (engine() >> (33 + i % 31)) + 1;  // up to 2^31
    SCOPED_TRACE(root);
    const std::uint64_t square = root * root;
    if (square >= std::uint64_t{1} << 62) continue;
    const IntegerRoot exact = IntegerSquareRoot(square);
    EXPECT_EQ(exact.root, root);
    EXPECT_TRUE(exact.exact);
    const IntegerRoot below = IntegerSquareRoot(square - 1);
    EXPECT_EQ(below.root, root - 1);
    EXPECT_EQ(below.exact, root == 1);
    const IntegerRoot above = IntegerSquareRoot(square + 2 * root);  // (root + 1)^2 - 1
    EXPECT_EQ(above.root, root);
    EXPECT_FALSE(above.exact);
  }
  EXPECT_EQ(IntegerSquareRoot(0).root, 0u);
  EXPECT_TRUE(IntegerSquareRoot(0).exact);
  EXPECT_EQ(IntegerSquareRoot((std::uint64_t{1} << 62) - 1).root, (std::uint64_t{1} << 31) - 1);
}

}  // namespace
}  // namespace fpw
