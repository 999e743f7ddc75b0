/*
 * Looks a format up by its name, and checks while compiling that the enum, the table and the
 * joined names agree. InfoOf indexes the table by the enum's value, so a row out of place would
 * silently give another format's widths.
 */
#include "core/formats/Format.h"

#include <algorithm>

namespace fpw {

std::optional<Format> ParseFormat(std::string_view name) {
  for (const FormatInfo& info : kFormats) {
    if (info.name == name) return info.format;
  }
  return std::nullopt;
}

static_assert(
    [] {
      for (std::size_t i = 0; i < kFormats.size(); ++i) {
        if (static_cast<std::size_t>(kFormats[i].format) != i) return false;
      }
      return true;
    }(),
    "the formats stand in the order of the enum");

static_assert(
    [] {
      std::string_view names = kFormatNames;
      for (const FormatInfo& info : kFormats) {
        if (names.substr(0, info.name.size()) != info.name) return false;
        // Drops the name and the blank after it; the last name has no blank, so min keeps the cut
        // at 4 characters, not 5.
        names.remove_prefix(std::min(names.size(), info.name.size() + 1));
      }
      return names.empty();
    }(),
    "kFormatNames spells the table's names in its order");

static_assert(LayoutOf(Format::kE4m3).largest_finite == 0x7E && LayoutOf(Format::kE4m3).emax == 8);
static_assert(LayoutOf(Format::kF16).infinity == 0x7C00 &&
              LayoutOf(Format::kF16).quiet_bit == 0x200);
static_assert(LayoutOf(Format::kE5m2).canonical_nan == 0x7E && LayoutOf(Format::kE5m2).emax == 15);

}  // namespace fpw
