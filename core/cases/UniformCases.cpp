#include "core/cases/UniformCases.h"
#include "core/model/StrictIeee.h"

#include <utility>

namespace fpw {

UniformCases::UniformCases(std::uint64_t seed, std::u32string operators)
    : engine_(seed), operators_(std::move(operators)) {}

std::uint64_t UniformCases::Below(std::uint64_t count) {
  // Outputs below 2^64 mod count would make the low indices likelier; draw again.
  const std::uint64_t threshold = (0 - count) % count;
  std::uint64_t bits = engine_();
  while (bits < threshold) bits = engine_();
  return bits % count;
}

std::optional<TestCase> UniformCases::Next() {
  const std::uint64_t patterns = engine_();
  TestCase test_case;
  test_case.a = static_cast<std::uint32_t>(patterns >> 32);
  test_case.b = static_cast<std::uint32_t>(patterns);
  test_case.op = '+';
  if (!operators_.empty()) {
    const char32_t op = operators_[Below(operators_.size())];
    if (op < 0x80 && IsCaseOperator(static_cast<char>(op))) test_case.op = static_cast<char>(op);
  }
  return test_case;
}

}  // namespace fpw
