#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/Format.h"
#include "standin/CaseResponder.h"
#include "standin/StandInServer.h"
#include "text/OptionTable.h"

namespace fpw {

// What the command line asks of the stand-in.
struct StandInOptions {
  bool pty = false;                       // serve a new pseudo-terminal, not stdin and stdout
  std::optional<std::uint16_t> tcp_port;  // serve one client on 127.0.0.1 (0: any port)
  bool keep_serving = false;              // with tcp_port: one client after another
  bool stdio = false;                     // stdin and stdout, said outright
  Dialect dialect = Dialect::kCaseLines;
  Reading reading = Reading::kWorkbench;  // as fpu-check reads them by default
  Rounding rounding = Rounding::kNearEven;
  std::optional<Format> format;  // --float: case lines in this format; nothing for binary32
  PlatformOptions platform;
  FaultSettings faults;
  std::optional<LineEnd> line_end;  // nothing: CR LF, but LF on a terminal that adds the CR
  bool echo = false;
  std::uint32_t baud = 0;  // 0: unpaced
  std::uint32_t delay_ms = 0;
  Service service = Service::kPipelined;
  std::uint32_t stall_ms = 0;
  bool stall_stops_reading = false;
  std::uint32_t chatter_ms = 0;
  std::string record_path;  // empty: no record
};

struct CommandLine {
  enum class Action { kServe, kHelp, kVersion, kError };
  Action action = Action::kServe;
  StandInOptions options;
  std::string error;  // for kError: what is wrong, without the program name
};

// Reads the arguments after the program name against the stand-in's option table. Options
// are GNU long options, their values either in the next argument or after "=", any unique
// prefix standing for the name:
//   {"--pty", "--baud", "9600"}       -> kServe, pty, baud 9600
//   {"--model=workbench", "--ec"}     -> kServe, workbench reading, echo
//   {"--baud", "fast"}                -> kError "--baud: not a number from 1 to 4294967295: 'fast'"
CommandLine ParseCommandLine(std::span<const char* const> args);

// The text of --help.
std::string UsageText();

// The options of the stand-in's table, for its shell completion.
std::vector<OptionInfo> StandInOptionInfos();

}  // namespace fpw
