/*
 * Turns decimal text into integers; the signed parser strips one '-' and leaves the digits and the
 * range check to the unsigned one.
 */
#include "text/Decimal.h"

#include <charconv>

namespace fpw {

std::optional<std::uint64_t> ParseDecimal(std::string_view text, std::uint64_t maximum) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An `end` short of the text's end means trailing characters, as in "12x".
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > maximum) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::int64_t> ParseSignedDecimal(std::string_view text) {
  const bool negative = text.starts_with('-');
  const std::uint64_t largest = std::uint64_t{1} << 63;  // the magnitude of INT64_MIN
  const std::optional<std::uint64_t> magnitude =
      ParseDecimal(text.substr(negative ? 1 : 0), negative ? largest : largest - 1);
  if (!magnitude) return std::nullopt;
  // Negating in unsigned arithmetic covers INT64_MIN, whose magnitude 2^63 no int64_t can hold.
  return static_cast<std::int64_t>(negative ? 0 - *magnitude : *magnitude);
}

}  // namespace fpw
