#pragma once

#include <cstdint>
#include <optional>

namespace fpw {

// The correctly rounded result of one operation and the IEEE 754 exception flags it
// raises (kFlagInexact and the others of core/ExceptionFlags.h). The pattern is nothing
// where the reading has no pattern for the result; the flags are 0 in the workbench
// reading, which has no exceptions.
struct ExpectedResult {
  std::optional<std::uint32_t> pattern;
  std::uint8_t flags = 0;

  friend bool operator==(const ExpectedResult&, const ExpectedResult&) = default;
};

}  // namespace fpw
