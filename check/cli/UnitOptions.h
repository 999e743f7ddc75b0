#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/link/UnitDialect.h"
#include "check/run/RunOptions.h"
#include "core/model/Operation.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"

namespace fpw {

// The rounding modes of a run: one name, a list ("near_even,minMag") or "all", the five
// IEEE 754 modes (round to odd only when named). Nothing for a name that is no mode, or
// a mode named twice.
//   "all" -> near_even, near_maxMag, minMag, min, max
std::optional<std::vector<Rounding>> ParseRoundingList(std::string_view text);

// Reads `text` into `dialect`, for a run whose cases take `roundings` and `operations`.
// The message of a usage error, or nothing:
//   --answer '(?<x>.*)': no group z for the result, as in (?<z>[0-9A-Fa-f]{8})
std::optional<std::string> ReadUnitDialect(const UnitDialectText& text,
                                           const std::vector<Rounding>& roundings,
                                           const std::vector<Operation>& operations,
                                           UnitDialect& dialect);

}  // namespace fpw
