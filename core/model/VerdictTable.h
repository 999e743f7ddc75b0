#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace fpw {

// The outcome of one case.
enum class Verdict {
  kPass,       // the expected pattern (in the ieee reading any NaN answers a NaN)
  kClose,      // another pattern within the allowed units in the last place
  kFail,       // any other pattern
  kFlags,      // the expected pattern, but other IEEE exception flags
  kUnstable,   // answers that differ between tries, one of them failing
  kNoAnswer,   // the unit said nothing before the timeout
  kGarbled,    // the unit's line held no pattern
  kUnchecked,  // the reading has no pattern for the exact result
};

// What is known of each verdict, one row a verdict, in the order every report shows them
// (the order of the enum): its name in reports and options, and whether it fails a run.
struct VerdictRow {
  Verdict verdict;
  std::string_view name;
  bool failure;
};
inline constexpr std::array<VerdictRow, 8> kVerdictTable = {{
    {Verdict::kPass, "pass", false},
    {Verdict::kClose, "close", false},
    {Verdict::kFail, "fail", true},
    {Verdict::kFlags, "flags", true},
    {Verdict::kUnstable, "unstable", true},
    {Verdict::kNoAnswer, "no-answer", true},
    {Verdict::kGarbled, "garbled", true},
    {Verdict::kUnchecked, "unchecked", false},
}};

constexpr const VerdictRow& VerdictRowOf(Verdict verdict) {
  return kVerdictTable[static_cast<std::size_t>(verdict)];
}

// "pass", "close", "fail", "flags", "unstable", "no-answer", "garbled", "unchecked".
constexpr std::string_view VerdictName(Verdict verdict) { return VerdictRowOf(verdict).name; }

// The verdict of a name as VerdictName writes it; nothing for any other text.
std::optional<Verdict> ParseVerdictName(std::string_view name);

// Whether a verdict fails a run: fail, flags, unstable, no-answer and garbled; pass, close and
// unchecked do not.
constexpr bool IsFailure(Verdict verdict) { return VerdictRowOf(verdict).failure; }

}  // namespace fpw
