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
    "  --delay-ms D           delay every answer by D milliseconds\n"
    "  --delay-every N        delay only every N-th case's answer (and so those after it)\n"
    "  --duplicate-every N    answer every N-th case twice\n"
    "  --note-every N         with every N-th case an unasked line, by turns a hex word\n"
    "                         before the answer and a text line after it\n"
    "  --banner-after N       after the N-th case, a restart's banner and prompt\n"
    "  --stall-after N        after the N-th case, stall for --stall-ms (default 10)\n"
    "  --stall-ms S           how long the stall lasts, in milliseconds\n"
    "  --chatter-ms T         an unasked log line every T milliseconds\n"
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
    {"--delay-ms", true,
     [](std::string_view v, StandInOptions& o) { return ParseCount(v, 0, o.delay_ms); }},
    {"--delay-every", true,
     [](std::string_view v, StandInOptions& o) { return ParseCount(v, 1, o.faults.delay_every); }},
    {"--duplicate-every", true,
     [](std::string_view v, StandInOptions& o) {
       return ParseCount(v, 1, o.faults.duplicate_every);
     }},
    {"--note-every", true,
     [](std::string_view v, StandInOptions& o) { return ParseCount(v, 1, o.faults.note_every); }},
    {"--banner-after", true,
     [](std::string_view v, StandInOptions& o) { return ParseCount(v, 1, o.faults.banner_after); }},
    {"--stall-after", true,
     [](std::string_view v, StandInOptions& o) { return ParseCount(v, 1, o.faults.stall_after); }},
    {"--stall-ms", true,
     [](std::string_view v, StandInOptions& o) { return ParseCount(v, 1, o.stall_ms); }},
    {"--chatter-ms", true,
     [](std::string_view v, StandInOptions& o) { return ParseCount(v, 1, o.chatter_ms); }},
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
  StandInOptions& options = command_line.options;
  if (options.stall_ms > 0 && options.faults.stall_after == 0) options.faults.stall_after = 10;
  return command_line;
}

}  // namespace fpw
