#pragma once

#include <optional>
#include <span>
#include <string>

namespace fpw {

// One file that a command names, as the command line names it.
struct NamedFile {
  enum class Role { kInput, kOutput, kPort };
  std::string name;  // the option or operand: "--report", "REPORT"
  std::string path;
  Role role;
};

// Checks that no file a command writes is also another file it names, and that no port
// is named twice: a report written over its own vector file, or into the unit's line,
// loses data or garbles the run. Two paths are the same file when they have one device and
// inode, two devices (such as serial ports) when they have one canonical path, and paths
// that do not exist yet when they have one canonical path. A device (such as /dev/null) is
// a clash only beside a port, and "-" only beside another "-" of the same role (two
// outputs on standard output, or two inputs read from standard input). Gives the message
// of the first clash, naming both:
//   --report 'run.csv' and --junit './run.csv' are the same file
//   --report '-' and --junit '-' are both standard output
std::optional<std::string> FindFileClash(std::span<const NamedFile> files);

}  // namespace fpw
