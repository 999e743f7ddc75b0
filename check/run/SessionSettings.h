#pragma once

#include <chrono>
#include <string>

#include "check/link/LinkSession.h"
#include "check/run/RunOptions.h"
#include "text/LineEnd.h"

namespace fpw {

// What a run's options ask of the conversation with each unit.
inline LinkSession::Settings SessionSettings(const RunOptions& options) {
  LinkSession::Settings settings;
  settings.in_flight = options.in_flight;
  settings.timeout = std::chrono::milliseconds(options.timeout_ms);
  settings.line_end = std::string(LineEndBytes(options.line_end));
  settings.dialect = options.dialect;
  return settings;
}

// What is said once of a program behind exec: that has been sent lines and has written
// nothing for the timeout, the two usual causes:
//   "exec:./tb: nothing on its stdout for 1000 ms after it was sent a line; a program
//    behind exec: must flush each answer (fflush, python3 -u) and read lines ended as
//    --line-end gives (cr)"
inline std::string ExecQuietHint(const std::string& port, const RunOptions& options) {
  return port + ": nothing on its stdout for " + std::to_string(options.timeout_ms) +
         " ms after it was sent a line; a program behind exec: must flush each answer (fflush, "
         "python3 -u) and read lines ended as --line-end gives (" +
         std::string(LineEndName(options.line_end)) + ")";
}

}  // namespace fpw
