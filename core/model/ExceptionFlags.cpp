/*
 * Maps tininess modes and exception flags to their names, and a tininess name to its mode, with
 * enum values and bit positions as array indexes.
 */
#include "core/model/ExceptionFlags.h"

#include <array>
#include <bit>
#include <cstddef>

#include "core/model/FindName.h"

namespace fpw {
namespace {

// Entry i names bit 1 << i: 0x04 has two trailing zeros and so gives "overflow".
constexpr std::array<std::string_view, 5> kFlagNames = {"inexact", "underflow", "overflow",
                                                        "infinite", "invalid"};

}  // namespace

std::optional<Tininess> ParseTininess(std::string_view name) {
  return FindName<Tininess>(kTininessNames, name);
}

std::string_view TininessName(Tininess tininess) {
  return kTininessNames[static_cast<std::size_t>(tininess)];
}

std::string_view FlagName(std::uint8_t flag) {
  // A zero or a combination fails the first test; the second keeps 0x20 and above from indexing
  // past the five names.
  if (!std::has_single_bit(flag) || flag > kAllFlags) return {};
  return kFlagNames[static_cast<std::size_t>(std::countr_zero(flag))];
}

std::string FlagNames(std::uint8_t flags) {
  std::string names;
  for (std::size_t bit = 0; bit < kFlagNames.size(); ++bit) {
    if ((flags >> bit & 1) == 0) continue;
    if (!names.empty()) names += ',';
    names += kFlagNames[bit];
  }
  return names;
}

}  // namespace fpw
