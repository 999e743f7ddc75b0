#include "standin/Options.h"

#include <limits>
#include <vector>

#include "core/OptionTable.h"

namespace fpw {
namespace {

constexpr std::string_view kAbout =
    "Usage: fpu-standin [OPTION]...\n"
    "A stand-in for a single-precision floating-point unit behind a serial line. Each\n"
    "received line AAAAAAAA<op>BBBBBBBB (hex digits, op one of + - * /) is answered with\n"
    "the eight hex digits of the result. Without --pty it serves its standard input and\n"
    "output, as a program inside a terminal window.\n"
    "\n";

using Row = OptionRow<CommandLine>;
using Stored = std::optional<std::string>;
using enum OptionKind;

constexpr auto kU32Max = static_cast<std::uint64_t>(std::numeric_limits<std::uint32_t>::max());

Stored Help(const OptionValue&, CommandLine& c) {
  c.action = CommandLine::Action::kHelp;
  return std::nullopt;
}
Stored Version(const OptionValue&, CommandLine& c) {
  c.action = CommandLine::Action::kVersion;
  return std::nullopt;
}

// A number into one of the options' counts; the row's range keeps it within 32 bits.
template <auto kField>
Stored Count(const OptionValue& value, CommandLine& c) {
  c.options.*kField = static_cast<std::uint32_t>(value.number);
  return std::nullopt;
}
template <auto kField>
Stored Fault(const OptionValue& value, CommandLine& c) {
  c.options.faults.*kField = static_cast<std::uint32_t>(value.number);
  return std::nullopt;
}

template <auto kField>
Stored Set(const OptionValue&, CommandLine& c) {
  c.options.*kField = true;
  return std::nullopt;
}

Stored Model(const OptionValue& value, CommandLine& c) {
  c.options.reading = ParseReading(value.text).value_or(c.options.reading);
  return std::nullopt;
}

Stored RoundingMode(const OptionValue& value, CommandLine& c) {
  c.options.rounding = ParseRounding(value.text).value_or(c.options.rounding);
  return std::nullopt;
}

Stored AnswerLineEnd(const OptionValue& value, CommandLine& c) {
  constexpr LineEnd kEnds[] = {LineEnd::kCr, LineEnd::kLf, LineEnd::kCrLf};
  c.options.line_end = kEnds[value.word];
  return std::nullopt;
}

Stored Record(const OptionValue& value, CommandLine& c) {
  if (value.text.empty()) return "the file name is empty";
  c.options.record_path = value.text;
  return std::nullopt;
}

// Every option of the stand-in, in the order --help lists them. A new option is one more row.
// clang-format off
const Row kRows[] = {
  {{"pty", "", kFlag, 0, 0, "", "",
    "open a pseudo-terminal, print its path on the first line\n"
    "of standard output and serve it until its client hangs up"},
   Set<&StandInOptions::pty>},
  {{"model", "", kWord, 0, 0, "workbench ieee", "READING",
    "workbench or ieee (default workbench): how the patterns are read"},
   Model},
  {{"rounding", "", kWord, 0, 0, "near_even near_maxMag minMag min max", "MODE",
    "near_even (default), near_maxMag, minMag, min or max"},
   RoundingMode},
  {{"echo", "", kFlag, 0, 0, "", "", "echo the received bytes before answering"},
   Set<&StandInOptions::echo>},
  {{"line-end", "", kWord, 0, 0, "cr lf crlf", "END",
    "cr, lf or crlf: what ends each answer (default crlf, or lf\n"
    "on a terminal that adds the carriage return itself)"},
   AnswerLineEnd},
  {{"baud", "", kNumber, 1, kU32Max, "", "N",
    "pace what is read and written to N/10 bytes a second"},
   Count<&StandInOptions::baud>},
  {{"wrong-every", "", kNumber, 1, kU32Max, "", "N",
    "flip the last bit of every N-th case's answer"},
   Fault<&FaultSettings::wrong_every>},
  {{"drop-every", "", kNumber, 1, kU32Max, "", "N", "leave every N-th case unanswered"},
   Fault<&FaultSettings::drop_every>},
  {{"garble-every", "", kNumber, 1, kU32Max, "", "N",
    "answer every N-th case with an error line"},
   Fault<&FaultSettings::garble_every>},
  {{"delay-ms", "", kNumber, 0, kU32Max, "", "D", "delay every answer by D milliseconds"},
   Count<&StandInOptions::delay_ms>},
  {{"record", "", kText, 0, 0, "", "FILE", "append every received line to FILE"},
   Record},
  {{"help", "", kFlag, 0, 0, "", "", "show this help and exit"}, Help},
  {{"version", "", kFlag, 0, 0, "", "", "show the version and exit"}, Version},
};
// clang-format on

CommandLine Error(std::string text) {
  CommandLine command_line;
  command_line.action = CommandLine::Action::kError;
  command_line.error = std::move(text);
  return command_line;
}

}  // namespace

std::string UsageText() {
  const std::vector<OptionSpec> specs = SpecsOf(std::span<const Row>(kRows));
  return std::string(kAbout) + OptionHelp(specs, "");
}

CommandLine ParseCommandLine(std::span<const char* const> args) {
  const std::vector<std::string_view> texts(args.begin(), args.end());
  const std::vector<OptionSpec> specs = SpecsOf(std::span<const Row>(kRows));
  const ParsedOptions parsed = ParseOptions(texts, specs);
  if (parsed.error) return Error(*parsed.error);
  if (!parsed.operands.empty()) {
    return Error("unexpected argument: '" + std::string(parsed.operands[0]) + "'");
  }
  CommandLine command_line;
  if (std::optional<std::string> message =
          StoreOptions(parsed, std::span<const Row>(kRows), command_line)) {
    return Error(*message);
  }
  return command_line;
}

}  // namespace fpw
