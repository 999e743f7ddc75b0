#pragma once

#include <cstdint>
#include <string>

namespace fpw {

// Why a file of cases or a report could not be read: the line (from 1) and what is wrong
// with it, as "FILE:LINE: MESSAGE" shows it.
struct ReadError {
  std::uint64_t line = 0;
  std::string message;
};

}  // namespace fpw
