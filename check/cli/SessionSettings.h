#pragma once

#include <chrono>
#include <string>

#include "check/cli/RunOptions.h"
#include "check/link/LinkSession.h"
#include "core/LineEnd.h"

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

}  // namespace fpw
