#pragma once

namespace fpw {

// The exit statuses of fpu-check, in the sense of diff and cmp.
inline constexpr int kExitPassed = 0;   // every case passed
inline constexpr int kExitFailed = 1;   // a case failed (IsFailure of its verdict)
inline constexpr int kExitTrouble = 2;  // usage, a file or a link that failed
inline constexpr int kExitInterrupted = 130;

}  // namespace fpw
