#include <gtest/gtest.h>

#include "text/Decimal.h"

namespace fpw {
namespace {

TEST(ParseDecimal, DigitsOnlyWithinTheMaximum) {
  const struct {
    const char* text;
    std::uint64_t maximum;
    std::optional<std::uint64_t> value;
  } cases[] = {
      {"0", UINT64_MAX, 0},
      {"42", UINT64_MAX, 42},
      {"18446744073709551615", UINT64_MAX, UINT64_MAX},
      {"18446744073709551616", UINT64_MAX, std::nullopt},
      {"4096", 4096, 4096},
      {"4097", 4096, std::nullopt},
      {"", UINT64_MAX, std::nullopt},
      {" 5", UINT64_MAX, std::nullopt},
      {"5 ", UINT64_MAX, std::nullopt},
      {"+5", UINT64_MAX, std::nullopt},
      {"-1", UINT64_MAX, std::nullopt},
      {"0x10", UINT64_MAX, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDecimal(c.text, c.maximum), c.value);
  }
}

TEST(ParseSignedDecimal, BothEndsOfSixtyFourBits) {
  const struct {
    const char* text;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"-5", -5},
      {"-0", 0},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775808", INT64_MIN},
      {"-9223372036854775809", std::nullopt},
      {"-", std::nullopt},
      {"--1", std::nullopt},
      {"+5", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseSignedDecimal(c.text), c.value);
  }
}

}  // namespace
}  // namespace fpw
