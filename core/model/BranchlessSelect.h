#pragma once

#include <concepts>

namespace fpw {

// `condition ? if_true : if_false` in mask arithmetic, which compilers keep as it is, where
// they may turn a conditional expression back into a branch: the model's operations choose
// this way between results that random operands pick about as often as not, where a branch
// would be mispredicted half of the time.
//   BranchlessSelect(true, 5u, 7u) -> 5u
template <std::unsigned_integral Bits>
constexpr Bits BranchlessSelect(bool condition, Bits if_true, Bits if_false) {
  const Bits mask = static_cast<Bits>(Bits{0} - Bits{condition});
  return static_cast<Bits>(if_false ^ ((if_true ^ if_false) & mask));
}

}  // namespace fpw
