#include "standin/Options.h"

#include <charconv>
#include <functional>

namespace fpw {
namespace {

constexpr std::string_view kUsage =
    "Usage: fpu-standin [OPTION]...\n"
    "A stand-in for a single-precision floating-point unit behind a serial line. Each\n"
    "received line AAAAAAAA<op>BBBBBBBB (hex digits, op one of + - * /) is answered with\n"
    "the eight hex digits of the result. Without --pty or --tcp it serves its standard\n"
    "input and output, as a program inside a terminal window or behind a pipe.\n"
    "\n"
    "  --pty                  open a pseudo-terminal, print its path on the first line\n"
    "                         of standard output and serve it until its client hangs up\n"
    "  --tcp PORT             listen on 127.0.0.1:PORT (0: any free port), print the port\n"
    "                         on the first line of standard output and serve one client\n"
    "  --stdio                serve standard input and output (the default)\n"
    "  --dialect NAME         case (default) or words: ADD|SUB|MUL|DIV A B [RNE|RTZ|RDN|\n"
    "                         RUP|RMM], answered = Z FF with the IEEE flags\n"
    "  --tininess WHEN        after (default) or before rounding, for the underflow flag\n"
    "  --model READING        workbench or ieee (default workbench): how the patterns are read\n"
    "  --rounding MODE        near_even (default), near_maxMag, minMag, min or max\n"
    "  --echo                 echo the received bytes before answering\n"
    "  --line-end END         cr, lf or crlf: what ends each answer (default crlf, or lf\n"
    "                         on a terminal that adds the carriage return itself)\n"
    "  --baud N               pace what is written to N/10 bytes a second\n"
    "  --wrong-every N        flip the last bit of every N-th case's answer\n"
    "  --drop-every N         leave every N-th case unanswered\n"
    "  --garble-every N       answer every N-th case with an error line\n"
    "  --wrong-flags-every N  flip the inexact flag of every N-th case's answer (words)\n"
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

std::optional<Dialect> ParseDialect(std::string_view name) {
  if (name == "case") return Dialect::kCaseLines;
  if (name == "words") return Dialect::kWords;
  return std::nullopt;
}

const Option kOptions[] = {
    {"--pty", false, [](std::string_view, StandInOptions& o) { return o.pty = true; }},
    {"--stdio", false, [](std::string_view, StandInOptions& o) { return o.stdio = true; }},
    {"--tcp", true,
     [](std::string_view v, StandInOptions& o) {
       std::uint32_t port = 0;
       if (!ParseCount(v, 0, port) || port > 65535) return false;
       o.tcp_port = static_cast<std::uint16_t>(port);
       return true;
     }},
    {"--dialect", true,
     [](std::string_view v, StandInOptions& o) {
       const std::optional<Dialect> dialect = ParseDialect(v);
       if (dialect) o.dialect = *dialect;
       return dialect.has_value();
     }},
    {"--tininess", true,
     [](std::string_view v, StandInOptions& o) {
       const std::optional<Tininess> tininess = ParseTininess(v);
       if (tininess) o.tininess = *tininess;
       return tininess.has_value();
     }},
    {"--wrong-flags-every", true,
     [](std::string_view v, StandInOptions& o) {
       return ParseCount(v, 1, o.faults.wrong_flags_every);
     }},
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
  const StandInOptions& options = command_line.options;
  if (int{options.pty} + int{options.stdio} + int{options.tcp_port.has_value()} > 1) {
    return Error("--pty, --tcp and --stdio exclude each other");
  }
  return command_line;
}

}  // namespace fpw
