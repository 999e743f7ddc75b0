#pragma once

#include <array>
#include <cfenv>

#include "core/model/Rounding.h"

namespace fpw {

// The roundings the host's floating point unit has, and its mode for each rounding; near_even
// for the two it lacks (near_maxMag, odd).
inline constexpr std::array<Rounding, 4> kHostRoundings = {Rounding::kNearEven, Rounding::kMinMag,
                                                           Rounding::kMin, Rounding::kMax};

inline int HostMode(Rounding rounding) {
  switch (rounding) {
    case Rounding::kMinMag:
      return FE_TOWARDZERO;
    case Rounding::kMin:
      return FE_DOWNWARD;
    case Rounding::kMax:
      return FE_UPWARD;
    case Rounding::kNearEven:
    case Rounding::kNearMaxMag:
    case Rounding::kOdd:
      break;
  }
  return FE_TONEAREST;
}

// The host in a rounding's mode while it lives, and in the mode it had before after.
class ScopedHostRounding {
 public:
  explicit ScopedHostRounding(Rounding rounding) : saved_mode_(std::fegetround()) {
    std::fesetround(HostMode(rounding));
  }
  ~ScopedHostRounding() { std::fesetround(saved_mode_); }
  ScopedHostRounding(const ScopedHostRounding&) = delete;
  ScopedHostRounding& operator=(const ScopedHostRounding&) = delete;

 private:
  int saved_mode_;
};

}  // namespace fpw
