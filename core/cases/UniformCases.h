#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "core/model/TestCase.h"

namespace fpw {

// An endless run of cases with every pattern equally likely for A and for B, and the
// operator a uniform pick among the characters of an operator set: each '+', '-', '*'
// or '/' stands for itself, any other character for '+', and an empty set gives '+'
// alone. A seed gives the same cases on every machine: each case takes one 64-bit
// output of std::mt19937_64 (A its high half, B its low half) and then as many outputs
// as the unbiased pick of the operator needs.
class UniformCases : public CaseSource {
 public:
  explicit UniformCases(std::uint64_t seed, std::u32string operators = U"+-*/");

  std::optional<TestCase> Next() override;

 private:
  // A uniform index below `count` (at least 1), from the engine's bits alone.
  std::uint64_t Below(std::uint64_t count);

  std::mt19937_64 engine_;
  std::u32string operators_;
};

}  // namespace fpw
