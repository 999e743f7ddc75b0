#include "standin/Options.h"

#include <charconv>
#include <functional>

namespace fpw {
namespace {

constexpr std::string_view kUsage =
    "Usage: fpu-standin [OPTION]...\n"
    "A stand-in for a single-precision floating-point unit behind a serial line. Each\n"
    "received line AAAAAAAA<op>BBBBBBBB (hex digits, op one of + - * /) is answered with\n"
    "the eight hex digits of the result. Without --pty it serves its standard input and\n"
    "output, as a program inside a terminal window.\n"
    "\n"
    "  --pty                  open a pseudo-terminal, print its path on the first line\n"
    "                         of standard output and serve it until its client hangs up\n"
    "  --model READING        workbench or ieee (default workbench): how the patterns are read\n"
    "  --rounding MODE        near_even (default), near_maxMag, minMag, min or max\n"
    "  --echo                 echo the received bytes before answering\n"
    "  --line-end END         cr, lf or crlf: what ends each answer (default crlf, or lf\n"
    "                         on a terminal that adds the carriage return itself)\n"
    "  --baud N               pace what is written to N/10 bytes a second\n"
    "  --wrong-every N        flip the last bit of every N-th case's answer\n"
    "  --drop-every N         leave every N-th case unanswered\n"
    "  --garble-every N       answer every N-th case with an error line\n"
    "  --fault NAME           a design fault, repeatable: mul-ties-to-zero,\n"
    "                         add-sticky-lost-beyond-24, add-carry-lost, mul-flush-subnormal,\n"
    "                         div-truncate or zero-sign-min\n"
    "  --delay-ms D           delay every answer by D milliseconds\n"
    "  --record FILE          append every received line to FILE\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n";

struct Option {
  std::string_view name;
  bool takes_value;
  // Stores the value; false when it is not a valid one.
  std::function<bool(std::string_view, StandInOptions&)> store;
};

bool ParseCount(std::string_view text, std::uint32_t min, std::uint32_t& out) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < min) {
    return false;
  }
  out = value;
  return true;
}

std::optional<LineEnd> ParseLineEnd(std::string_view name) {
  if (name == "cr") return LineEnd::kCr;
  if (name == "lf") return LineEnd::kLf;
  if (name == "crlf") return LineEnd::kCrLf;
  return std::nullopt;
}

const Option kOptions[] = {
    {"--pty", false, [](std::string_view, StandInOptions& o) { return o.pty = true; }},
    {"--echo", false, [](std::string_view, StandInOptions& o) { return o.echo = true; }},
    {"--model", true,
     [](std::string_view v, StandInOptions& o) {
       const std::optional<Reading> reading = ParseReading(v);
       if (reading) o.reading = *reading;
       return reading.has_value();
     }},
    {"--rounding", true,
     [](std::string_view v, StandInOptions& o) {
       const std::optional<Rounding> rounding = ParseRounding(v);
       if (rounding) o.rounding = *rounding;
       return rounding.has_value();
     }},
    {"--line-end", true,
     [](std::string_view v, StandInOptions& o) {
       o.line_end = ParseLineEnd(v);
       return o.line_end.has_value();
     }},
    {"--baud", true,
     [](std::string_view v, StandInOptions& o) { return ParseCount(v, 1, o.baud); }},
    {"--wrong-every", true,
     [](std::string_view v, StandInOptions& o) { return ParseCount(v, 1, o.faults.wrong_every); }},
    {"--drop-every", true,
     [](std::string_view v, StandInOptions& o) { return ParseCount(v, 1, o.faults.drop_every); }},
    {"--garble-every", true,
     [](std::string_view v, StandInOptions& o) { return ParseCount(v, 1, o.faults.garble_every); }},
    {"--fault", true,
     [](std::string_view v, StandInOptions& o) {
       const std::optional<SeededFault> fault = ParseSeededFault(v);
       if (fault) o.faults.seeded.set(static_cast<std::size_t>(*fault));
       return fault.has_value();
     }},
    {"--delay-ms", true,
     [](std::string_view v, StandInOptions& o) { return ParseCount(v, 0, o.delay_ms); }},
    {"--record", true,
     [](std::string_view v, StandInOptions& o) {
       o.record_path = v;
       return !v.empty();
     }},
};

CommandLine Only(CommandLine::Action action, std::string error = {}) {
  CommandLine command_line;
  command_line.action = action;
  command_line.error = std::move(error);
  return command_line;
}

CommandLine Error(std::string text) { return Only(CommandLine::Action::kError, std::move(text)); }

}  // namespace

std::string_view UsageText() { return kUsage; }

CommandLine ParseCommandLine(std::span<const char* const> args) {
  CommandLine command_line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help") return Only(CommandLine::Action::kHelp);
    if (arg == "--version") return Only(CommandLine::Action::kVersion);
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const Option* option = nullptr;
    for (const Option& candidate : kOptions) {
      if (candidate.name == name && name.starts_with("--")) option = &candidate;
    }
    if (option == nullptr) {
      if (!arg.starts_with("-")) return Error("unexpected argument '" + std::string(arg) + "'");
      return Error("unrecognized option '" + std::string(name) + "'");
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      if (!option->takes_value) {
        return Error("option '" + std::string(name) + "' doesn't allow an argument");
      }
      value = arg.substr(equals + 1);
    } else if (option->takes_value) {
      if (i + 1 == args.size()) {
        return Error("option '" + std::string(name) + "' requires an argument");
      }
      value = args[++i];
    }
    if (!option->store(value, command_line.options)) {
      return Error("invalid value '" + std::string(value) + "' for " + std::string(name));
    }
  }
  return command_line;
}

}  // namespace fpw
