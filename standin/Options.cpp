#include "standin/Options.h"

#include <cctype>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "core/model/HexWord.h"
#include "core/model/Operation.h"
#include "text/NameList.h"
#include "text/OptionTable.h"

namespace fpw {
namespace {

// The text of --help before the options, its operations from the operations' table.
std::string About() {
  std::vector<std::string_view> symbols;
  std::vector<std::string_view> names;
  // An operation with a symbol, such as +, goes into the list for <op>; one without, such as sqrt,
  // goes into the list for NAME. The split follows the table, so a new operation shows up in the
  // help by itself.
  for (const OperationInfo& info : kOperations) {
    (info.symbol != '\0' ? symbols : names).push_back(OperationLabel(info.operation));
  }
  return "Usage: fpu-standin [OPTION]...\n" +
         WrappedWords(
             "A stand-in for a single-precision floating-point unit behind a serial line. Each "
             "received line AAAAAAAA<op>BBBBBBBB (hex digits, op one of " +
                 JoinedNames(symbols, " ") + ") or NAME A [B [C]] (NAME one of " +
                 JoinedNames(names, " ") +
                 ", operands of eight hex digits, in the ieee reading) is answered with the "
                 "eight hex digits of the result, or 0 or 1 for a comparison. Without --pty or "
                 "--tcp it serves its standard input and output, as a program inside a terminal "
                 "window or behind a pipe.",
             87) +
         "\n\n";
}

// The help of --dialect, its words from the operations' and the roundings' tables.
std::string DialectHelp() {
  std::vector<std::string_view> modes;
  for (const RoundingInfo& info : kRoundingTable) modes.push_back(info.word);
  std::string operations;
  for (const OperationInfo& info : kOperations) {
    for (const char c : info.name) {
      // Names are in capitals here because lines of the words dialect write them so, as in "ADD
      // 3F800000 40000000 RTZ". The cast to unsigned char is needed because toupper is undefined
      // for a negative char.
      operations += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    operations += ' ';
  }
  // Takes off the blank after the last name, so that the comma of the help text follows it
  // directly. This needs at least one operation in the table, as pop_back on an empty string is
  // undefined.
  operations.pop_back();
  return "case (default) or words: WORD A [B [C]] [" + JoinedNames(modes, "|") + "],\n" +
         WrappedWords("WORD one of " + operations + ",", 64) +
         "\nanswered = Z FF, the result (0 or 1 for a comparison) and its IEEE flags";
}

const std::string kRoundingHelp = ListedNames(kRoundingNames, " (default)") +
                                  "\n(round to odd; to integers the odd one of the two around)";

// The default named here is the first entry of kReadingNames, not a value read from the options.
// Reordering the names, or changing the default reading, must keep the two in step.
const std::string kModelHelp = ListedNames(kReadingNames) + " (default " +
                               std::string(kReadingNames[0]) + "): how the patterns are read";

using Row = OptionRow<CommandLine>;
using Stored = std::optional<std::string>;
using enum OptionKind;

// Upper limit in the rows whose numbers are stored in 32 bits. Without it 4294967296 would be cut
// to 0 by the cast in Fault, and the fault would be silently off.
constexpr auto kU32Max = static_cast<std::uint64_t>(std::numeric_limits<std::uint32_t>::max());

// Only records the action; nothing is printed here, and the work of ParseCommandLine goes on to
// its later checks.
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
// The same as Count for a field of FaultSettings. The field is a template argument, so each row
// gets a function of its own with the common signature and needs no extra data.
template <auto kField>
Stored Fault(const OptionValue& value, CommandLine& c) {
  c.options.faults.*kField = static_cast<std::uint32_t>(value.number);
  return std::nullopt;
}

Stored SeededFaultOption(const OptionValue& value, CommandLine& c) {
  // Sets one bit and leaves the others, so that repeated --fault options add up and naming a fault
  // twice changes nothing. The dereference relies on the row's word list letting through only
  // names that ParseSeededFault knows.
  c.options.faults.seeded.set(static_cast<std::size_t>(*ParseSeededFault(value.text)));
  return std::nullopt;
}

// For plain switches. It can only turn a field on, so an option that clears one, such as
// --no-exact, needs its own function.
template <auto kField>
Stored Set(const OptionValue&, CommandLine& c) {
  c.options.*kField = true;
  return std::nullopt;
}

Stored Tcp(const OptionValue& value, CommandLine& c) {
  // The row's maximum of 65535 makes the cast lossless. Port 0 is stored like any other, so later
  // checks must ask whether tcp_port has a value, not whether it is nonzero.
  c.options.tcp_port = static_cast<std::uint16_t>(value.number);
  return std::nullopt;
}

Stored UnitDialect(const OptionValue& value, CommandLine& c) {
  constexpr Dialect kDialects[] = {Dialect::kCaseLines, Dialect::kWords};
  // value.word is the position in the row's "case words", so this array must keep that order: 0 is
  // case lines, 1 is words. A new dialect has to be added at the same place in both.
  c.options.dialect = kDialects[value.word];
  return std::nullopt;
}

Stored Serve(const OptionValue& value, CommandLine& c) {
  c.options.service = static_cast<Service>(value.word);  // kServiceNames is in enum order
  return std::nullopt;
}

// A word of an enumeration's names, in its order, into a field of the platform.
template <auto kField>
Stored PlatformField(const OptionValue& value, CommandLine& c) {
  using Enum = std::remove_cvref_t<decltype(*(c.options.platform.*kField))>;
  // The field is an optional that stays empty unless its option is given, which lets a choice made
  // on its own be told from the platform's. The cast needs the names in the order of the
  // enumeration.
  c.options.platform.*kField = static_cast<Enum>(value.word);
  return std::nullopt;
}

Stored PlatformName(const OptionValue& value, CommandLine& c) {
  // Stores the architecture alone and leaves the single choices as they are. So "--nan arm
  // --platform x86" and the reverse order store the same settings.
  c.options.platform.architecture = static_cast<Architecture>(value.word);
  return std::nullopt;
}

Stored NotExact(const OptionValue&, CommandLine& c) {
  // The option is worded as a negative, so it stores false where Set would store true.
  c.options.platform.exact_conversions = false;
  return std::nullopt;
}

Stored Model(const OptionValue& value, CommandLine& c) {
  // Goes by the text and not by the word's position, so the order of the names does not matter
  // here. A text that does not parse would leave the reading as it was, though the row's words
  // already limit it to known names.
  c.options.reading = ParseReading(value.text).value_or(c.options.reading);
  return std::nullopt;
}

Stored FloatFormat(const OptionValue& value, CommandLine& c) {
  const auto format = static_cast<Format>(value.word);  // kFormatNames is in enum order
  // f32 leaves the format empty, which keeps the responder on its binary32 path. The limits that
  // ParseCommandLine puts on other formats then do not apply, so "--float f32 --dialect words" is
  // accepted.
  if (format != Format::kF32) c.options.format = format;
  return std::nullopt;
}

Stored RoundingMode(const OptionValue& value, CommandLine& c) {
  c.options.rounding = ParseRounding(value.text).value_or(c.options.rounding);
  return std::nullopt;
}

Stored AnswerLineEnd(const OptionValue& value, CommandLine& c) {
  c.options.line_end = static_cast<LineEnd>(value.word);  // kLineEndNames is in enum order
  return std::nullopt;
}

Stored AnswerConstant(const OptionValue& value, CommandLine& c) {
  // A text option has no range or word list in its row, so the value is checked here; this is the
  // one store function that can refuse. "3F80" gives "not eight hex digits: '3F80'".
  const std::optional<std::uint32_t> pattern = ParseHexWord(value.text);
  if (!pattern) return "not eight hex digits: '" + std::string(value.text) + "'";
  c.options.faults.answer_constant = pattern;
  return std::nullopt;
}

Stored Record(const OptionValue& value, CommandLine& c) {
  // Keeps the path only. The file is not opened here, so a path that cannot be written is not
  // noticed while parsing.
  c.options.record_path = value.text;
  return std::nullopt;
}

// The help of --fault, its names from the table of seeded faults, three a line:
//   "a design fault in the arithmetic, repeatable: mul-ties-to-zero,\n..."
std::string FaultHelp() {
  std::string help = "a design fault in the arithmetic, repeatable:";
  constexpr auto kCount = static_cast<std::size_t>(SeededFault::kCount);
  // Walks the enumeration by number, so its values must run from 0 without gaps and kCount must
  // stay last.
  for (std::size_t i = 0; i < kCount; ++i) {
    const auto fault = static_cast<SeededFault>(i);
    // Names 0, 3, 6 and so on start a new line; the others follow a blank. The first break also
    // separates the names from the heading.
    help += i % 3 == 0 ? "\n" : " ";
    help += SeededFaultName(fault);
    if (SeededFaultNeedsWords(fault)) help += " (words)";
    // The separator depends on how many names are left. With five, names 0 to 2 get a comma, name
    // 3 gets " or" and name 4 nothing.
    help += i + 2 < kCount ? "," : i + 2 == kCount ? " or" : "";
  }
  return help;
}

// Objects in one source file are initialized in the order they are defined, so these strings, like
// kRoundingHelp and kModelHelp, must stay above kRows, whose rows use them.
const std::string kFaultHelp = FaultHelp();
const std::string kDialectHelp = DialectHelp();

// Every option of the stand-in, in the order --help lists them. A new option is one more row.
// Each row: {name, commands, kind, minimum, maximum, words, value name, help[, letter]}, store.
// clang-format off
const Row kRows[] = {
  {{"pty", "", kFlag, 0, 0, "", "",
    "open a pseudo-terminal, print its path on the first line\n"
    "of standard output and serve it until its client hangs up"},
   Set<&StandInOptions::pty>},
  {{"tcp", "", kNumber, 0, 65535, "", "PORT",
    "listen on 127.0.0.1:PORT (0: any free port), print the port\n"
    "on the first line of standard output and serve one client"},
   Tcp},
  {{"keep-serving", "", kFlag, 0, 0, "", "",
    "with --tcp: serve clients one after another until stopped,\n"
    "as a network serial server does"},
   Set<&StandInOptions::keep_serving>},
  {{"stdio", "", kFlag, 0, 0, "", "", "serve standard input and output (the default)"},
   Set<&StandInOptions::stdio>},
  {{"dialect", "", kWord, 0, 0, "case words", "NAME", kDialectHelp}, UnitDialect},
  {{"model", "", kWord, 0, 0, BlankJoined<kReadingNames>(), "READING", kModelHelp}, Model},
  {{"rounding", "", kWord, 0, 0, BlankJoined<kRoundingNames>(), "MODE", kRoundingHelp},
   RoundingMode},
  {{"float", "", kWord, 0, 0, kFormatNames, "NAME",
    "case lines in f16, bf16, f32 (default), f64, e4m3 or e5m2:\n"
    "NAME A [B [C]], operands and answer as wide as the format,\n"
    "conversions FROM_to_TO (e4m3 and e5m2 have these only)"},
   FloatFormat},
  {{"platform", "", kWord, 0, 0, BlankJoined<kArchitectureNames>(), "NAME",
    "riscv (default), x86 or arm: the implementation choices below,\n"
    "each of which, given on its own, wins over the platform's"},
   PlatformName},
  {{"nan", "", kWord, 0, 0, BlankJoined<kNaNRuleNames>(), "RULE",
    "NaN results: riscv (7FC00000), x86 or arm (a NaN operand's\n"
    "payload), or default (the platform's default NaN only)"},
   PlatformField<&PlatformOptions::nan>},
  {{"min-max", "", kWord, 0, 0, BlankJoined<kMinMaxNames>(), "NAME",
    "min and max: minimumNumber (riscv), minNum, minimum (arm) or x86"},
   PlatformField<&PlatformOptions::min_max>},
  {{"int-overflow", "", kWord, 0, 0, BlankJoined<kIntOverflowNames>(), "POLICY",
    "what f2i and f2u give for a NaN or out of range: riscv (the\n"
    "nearest end of the range), x86 (80000000, FFFFFFFF unsigned)\n"
    "or arm (riscv's, and 0 for a NaN)"},
   PlatformField<&PlatformOptions::int_overflow>},
  {{"no-exact", "", kFlag, 0, 0, "", "", "f2i and f2u never raise inexact (rint still does)"},
   NotExact},
  {{"tininess", "", kWord, 0, 0, BlankJoined<kTininessNames>(), "WHEN",
    "after (riscv, x86) or before (arm) rounding: when a result is\n"
    "tiny for the underflow flag"},
   PlatformField<&PlatformOptions::tininess>},
  {{"echo", "", kFlag, 0, 0, "", "", "echo the received bytes before answering"},
   Set<&StandInOptions::echo>},
  {{"line-end", "", kWord, 0, 0, kLineEndNames, "END",
    "cr, lf or crlf: what ends each answer (default crlf, or lf\n"
    "on a terminal that adds the carriage return itself)"},
   AnswerLineEnd},
  {{"baud", "", kNumber, 1, kU32Max, "", "N",
    "pace what is read and written to N/10 bytes a second"},
   Count<&StandInOptions::baud>},
  {{"serve", "", kWord, 0, 0, kServiceNames, "HOW",
    "pipelined (default: each line answered as it arrives, while\n"
    "more are read) or one-at-a-time (a line is read only once the\n"
    "answer before it is written; lines sent meanwhile wait unread)"},
   Serve},
  {{"wrong-every", "", kNumber, 1, kU32Max, "", "N",
    "flip the last bit of every N-th case's answer; a NaN (ieee)\n"
    "becomes the infinity of its sign (7F800000 for a positive\n"
    "NaN), as a NaN with another last bit would pass as a NaN"},
   Fault<&FaultSettings::wrong_every>},
  {{"flip-sign-every", "", kNumber, 1, kU32Max, "", "N",
    "flip the sign bit of every N-th case's answer (a comparison's\n"
    "0 and 1 swapped; a NaN stays a NaN)"},
   Fault<&FaultSettings::flip_sign_every>},
  {{"wrong-once", "", kNumber, 1, kU32Max, "", "N",
    "answer the N-th case once wrong: its sign flipped, a NaN\n"
    "(ieee) the infinity of its sign"},
   Fault<&FaultSettings::wrong_once>},
  {{"drop-every", "", kNumber, 1, kU32Max, "", "N", "leave every N-th case unanswered"},
   Fault<&FaultSettings::drop_every>},
  {{"garble-every", "", kNumber, 1, kU32Max, "", "N",
    "answer every N-th case with an error line"},
   Fault<&FaultSettings::garble_every>},
  {{"garble-once", "", kNumber, 1, kU32Max, "", "N",
    "answer the N-th case with an error line, once"},
   Fault<&FaultSettings::garble_once>},
  {{"fault", "", kWord, 0, 0, SeededFaultWords(), "NAME", kFaultHelp}, SeededFaultOption},
  {{"wrong-flags-every", "", kNumber, 1, kU32Max, "", "N",
    "flip the inexact flag of every N-th case's answer (words)"},
   Fault<&FaultSettings::wrong_flags_every>},
  {{"delay-ms", "", kNumber, 0, kU32Max, "", "D",
    "delay every answer by D milliseconds: from its line's arrival\n"
    "(pipelined) or from the answer before (one-at-a-time)"},
   Count<&StandInOptions::delay_ms>},
  {{"delay-every", "", kNumber, 1, kU32Max, "", "N",
    "delay only every N-th case's answer (and so those after it)"},
   Fault<&FaultSettings::delay_every>},
  {{"duplicate-every", "", kNumber, 1, kU32Max, "", "N", "answer every N-th case twice"},
   Fault<&FaultSettings::duplicate_every>},
  {{"note-every", "", kNumber, 1, kU32Max, "", "N",
    "with every N-th case an unasked line, by turns a hex word\n"
    "before the answer and a text line after it"},
   Fault<&FaultSettings::note_every>},
  {{"banner-after", "", kNumber, 1, kU32Max, "", "N",
    "after the N-th case, a restart's banner and prompt"},
   Fault<&FaultSettings::banner_after>},
  {{"answer-constant", "", kText, 0, 0, "", "HEX",
    "answer every case with the pattern HEX (eight hex digits)"},
   AnswerConstant},
  {{"stall-after", "", kNumber, 1, kU32Max, "", "N",
    "after the N-th case, stall for --stall-ms"},
   Fault<&FaultSettings::stall_after>},
  {{"stall-ms", "", kNumber, 1, kU32Max, "", "S",
    "how long the stall lasts, in milliseconds (alone: after the\n"
    "10th case)"},
   Count<&StandInOptions::stall_ms>},
  {{"stall-stops-reading", "", kFlag, 0, 0, "", "",
    "read nothing during the stall, as a halted board (always so\n"
    "with --serve one-at-a-time)"},
   Set<&StandInOptions::stall_stops_reading>},
  {{"chatter-ms", "", kNumber, 1, kU32Max, "", "T", "an unasked log line every T milliseconds"},
   Count<&StandInOptions::chatter_ms>},
  {{"record", "", kText, 0, 0, "", "FILE", "append every received line to FILE"},
   Record},
  {{"help", "", kFlag, 0, 0, "", "", "show this help and exit", 'h'}, Help},
  {{"version", "", kFlag, 0, 0, "", "", "show the version and exit"}, Version},
};
// clang-format on

CommandLine Error(std::string text) {
  // Starts from a fresh CommandLine, so options stored before the failure are dropped and an error
  // does not carry half-filled settings.
  CommandLine command_line;
  command_line.action = CommandLine::Action::kError;
  command_line.error = std::move(text);
  return command_line;
}

}  // namespace

std::vector<OptionInfo> StandInOptionInfos() { return InfosOf(std::span<const Row>(kRows)); }

std::string UsageText() {
  const std::vector<OptionInfo> infos = InfosOf(std::span<const Row>(kRows));
  return About() + OptionHelp(infos, "");
}

// The arguments must start after the program's name, since a word that belongs to no option is
// refused as unexpected. Parsing comes before storing, so a malformed command line stores nothing.
CommandLine ParseCommandLine(std::span<const char* const> args) {
  const std::vector<std::string_view> texts(args.begin(), args.end());
  const std::vector<OptionInfo> infos = InfosOf(std::span<const Row>(kRows));
  const ParsedOptions parsed = ParseOptions(texts, infos);
  if (parsed.error) return Error(*parsed.error);
  if (!parsed.operands.empty()) {
    return Error("unexpected argument: '" + std::string(parsed.operands[0]) + "'");
  }
  CommandLine command_line;
  if (std::optional<std::string> message =
          StoreOptions(parsed, std::span<const Row>(kRows), command_line)) {
    return Error(*message);
  }
  StandInOptions& options = command_line.options;
  // Must wait until every option is stored, as --stall-ms and --stall-after may come in either
  // order. The row for --stall-after starts at 1, so 0 here means it was not given: "--stall-ms
  // 500" alone stalls after case 10.
  if (options.stall_ms > 0 && options.faults.stall_after == 0) options.faults.stall_after = 10;
  if (options.format) {
    const FaultSettings& faults = options.faults;
    if (options.dialect != Dialect::kCaseLines) return Error("--float: case lines only");
    // AnswerInFormat looks at none of these settings, so they would be ignored without a word;
    // refusing them tells the user. Faults that Respond applies around the answer, such as drop,
    // garble, duplicate and note, stay allowed with a format.
    if (faults.wrong_every != 0 || faults.flip_sign_every != 0 || faults.wrong_once != 0 ||
        faults.wrong_flags_every != 0 || faults.seeded.any() || faults.answer_constant) {
      return Error(
          "--float: the faults that change an answer's bits are f32's (wrong-every, "
          "flip-sign-every, wrong-once, wrong-flags-every, fault, answer-constant)");
    }
  }
  // Tests whether a port was given, so "--tcp 0 --keep-serving" passes.
  if (options.keep_serving && !options.tcp_port) return Error("--keep-serving is for --tcp");
  // Adds up how many ways of serving were asked for: "--pty --tcp 0" gives 1 + 0 + 1 = 2 and is
  // refused. A sum of 0 is fine and means standard input and output, as the help says.
  if (int{options.pty} + int{options.stdio} + int{options.tcp_port.has_value()} > 1) {
    return Error("--pty, --tcp and --stdio exclude each other");
  }
  return command_line;
}

}  // namespace fpw
