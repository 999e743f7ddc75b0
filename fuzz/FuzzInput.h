#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fpw::fuzz {

// The bytes from `begin` on as little-endian UTF-16 code units, unpaired surrogates
// included; an odd last byte is dropped.
inline std::u16string Utf16Units(const std::uint8_t* data, std::size_t size,
                                 std::size_t begin = 0) {
  std::u16string units;
  for (std::size_t i = begin; i + 1 < size; i += 2) {
    units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }
  return units;
}

}  // namespace fpw::fuzz
