#pragma once

#include <fstream>
#include <optional>
#include <string>

namespace fpw::bench {

// A memory figure from /proc/<process>/status in KiB, such as "VmRSS" or "VmHWM";
// `process` is a process id or "self".
inline std::optional<long> ReadStatusKiB(const std::string& process, const std::string& field) {
  std::ifstream status("/proc/" + process + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return std::nullopt;
}

}  // namespace fpw::bench
