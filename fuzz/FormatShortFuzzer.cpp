// FormatShort on every 64-bit pattern, NaNs, infinities, subnormals and negative zero
// included: it must return a short text of digits, sign, point and exponent (or "inf",
// "-inf", "nan"), never a crash. Input: the first eight bytes, little-endian.

#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/window/FormatShort.h"
#include "fuzz/FuzzCheck.h"

namespace {

// The longest texts: kFormatShortMaxLength for a whole number of fifteen digits with its
// sign, thirteen for "-d.dddddE-308" (three exponent digits occur only outside the decoded
// range).
constexpr std::size_t kMaxPointOrExponentLength = 13;

void CheckFinite(double x, std::string_view text) {
  FPW_FUZZ_CHECK(!text.empty());
  FPW_FUZZ_CHECK((text[0] == '-') == (x < 0));
  const std::size_t point = text.find('.');
  const std::size_t exponent = text.find('E');
  const bool whole = point == std::string_view::npos && exponent == std::string_view::npos;
  FPW_FUZZ_CHECK(text.size() <= (whole ? fpw::kFormatShortMaxLength : kMaxPointOrExponentLength));
  FPW_FUZZ_CHECK(text.find_first_not_of("-0123456789.E+") == std::string_view::npos);
  FPW_FUZZ_CHECK(text.back() != '.');
  FPW_FUZZ_CHECK(point == std::string_view::npos ||
                 text.find('.', point + 1) == std::string_view::npos);
  // A plain text with a point keeps six characters of digits and point; a scientific one
  // at most five decimals.
  const std::size_t sign = x < 0 ? 1 : 0;
  if (point != std::string_view::npos && exponent == std::string_view::npos) {
    FPW_FUZZ_CHECK(text.size() - sign <= 6);
  }
  if (exponent != std::string_view::npos) {
    FPW_FUZZ_CHECK(point == std::string_view::npos ||
                   (point < exponent && exponent - point - 1 <= 5));
    FPW_FUZZ_CHECK(exponent + 2 < text.size());
    FPW_FUZZ_CHECK(text[exponent + 1] == '+' || text[exponent + 1] == '-');
    FPW_FUZZ_CHECK(text.find_first_not_of("0123456789", exponent + 2) == std::string_view::npos);
  }

  // Digits are cut, never rounded up: the text reads as at most |x| (give or take the
  // rounding to fifteen digits), and a scientific text keeps five decimals.
  if (std::fabs(x) < 1e-307) return;  // texts below the normal range do not read back
  double read = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
  FPW_FUZZ_CHECK(ec == std::errc() && end == text.data() + text.size());
  FPW_FUZZ_CHECK(std::fabs(read) <= std::fabs(x) * (1 + 1e-14));
  if (exponent != std::string_view::npos && point != std::string_view::npos) {
    FPW_FUZZ_CHECK(std::fabs(read) >= std::fabs(x) * (1 - 2e-5));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | data[i];
  const double x = std::bit_cast<double>(bits);
  const std::string text = fpw::FormatShort(x);

  if (std::isnan(x)) {
    FPW_FUZZ_CHECK(text == "nan" || text == "-nan");
  } else if (std::isinf(x)) {
    FPW_FUZZ_CHECK(text == (x > 0 ? "inf" : "-inf"));
  } else {
    CheckFinite(x, text);
  }
  return 0;
}
