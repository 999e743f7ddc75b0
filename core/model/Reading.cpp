/*
 * Converts between a Reading and its name, both ways through kReadingNames, whose order must match
 * the enum.
 */
#include "core/model/Reading.h"

#include <cstddef>

#include "core/model/FindName.h"

namespace fpw {

std::optional<Reading> ParseReading(std::string_view name) {
  return FindName<Reading>(kReadingNames, name);
}

std::string_view ReadingName(Reading reading) {
  return kReadingNames[static_cast<std::size_t>(reading)];
}

}  // namespace fpw
