#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Verdict.h"

namespace fpw {

// Everything `fpu-check run` was asked to do, with the defaults filled in.
struct RunOptions {
  std::vector<std::string> ports;
  int baud = 115200;
  std::uint64_t cases = 1000;
  std::string ops = "+-*/";
  std::optional<std::uint64_t> seed;  // nothing: draw a fresh one
  Reading reading = Reading::kWorkbench;
  Rounding rounding = Rounding::kNearEven;
  std::uint32_t ulps = 0;
  int in_flight = 1;
  int timeout_ms = 1000;
  std::string line_end = "\r";
  std::string report;  // empty: none; "-": standard output
  std::string junit;
  std::optional<std::uint64_t> max_failures;
};

// What `fpu-check expect` was asked to calculate.
struct ExpectOptions {
  Reading reading = Reading::kWorkbench;
  Rounding rounding = Rounding::kNearEven;
  std::vector<std::string> cases;
};

}  // namespace fpw
