/*
 * Pairs the description of each command-line option with a function that stores its parsed value
 * in a ParsedCommand. A store function returns nothing on success, or the text of what is wrong
 * with the value. Plain fields go through InRun, InPlatform or InDialect, where the type of the
 * field selects the Assign overload that converts the value; options that need parsing, or that
 * set several fields, have a function of their own. Values are judged one at a time here, and
 * conflicts between options are left to later checks. The help strings are built before the rows
 * that use them.
 */
#include "check/cli/CheckOptionTable.h"

#include <limits>
#include <string>
#include <vector>

#include "check/cases/OperationList.h"
#include "check/cli/UnitOptions.h"
#include "core/formats/FormatCaseText.h"
#include "core/model/Conversions.h"
#include "core/model/ExceptionFlags.h"
#include "core/model/Operation.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "text/Decimal.h"
#include "text/NameList.h"

namespace fpw {
namespace {

using Row = OptionRow<ParsedCommand>;
using Stored = std::optional<std::string>;

// A number row's maximum must fit the field it fills, because the casts in Assign do not check:
// 4294967296 let through to an int field would arrive as 0.
constexpr auto kIntMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
constexpr auto kU32Max = static_cast<std::uint64_t>(std::numeric_limits<std::uint32_t>::max());
constexpr auto kU64Max = std::numeric_limits<std::uint64_t>::max();

// The value into a field of the run's options; the row's range keeps a number within the
// field's type.
void Assign(int& field, const OptionValue& value) { field = static_cast<int>(value.number); }
void Assign(std::uint32_t& field, const OptionValue& value) {
  field = static_cast<std::uint32_t>(value.number);
}
// An optional field keeps "not given" apart from any number: CheckRun, for one, applies
// max_failures only when it holds a value.
void Assign(std::optional<std::uint64_t>& field, const OptionValue& value) { field = value.number; }
void Assign(std::uint64_t& field, const OptionValue& value) { field = value.number; }
void Assign(std::string& field, const OptionValue& value) { field = value.text; }
// Appends where the other overloads replace, so each further --port adds a unit instead of
// overriding the one before.
void Assign(std::vector<std::string>& field, const OptionValue& value) {
  field.emplace_back(value.text);
}
// A word that does not parse leaves the field as it was, without an error. The --model row takes
// its words from kReadingNames, so that case is not expected.
void Assign(Reading& field, const OptionValue& value) {
  if (const std::optional<Reading> reading = ParseReading(value.text)) field = *reading;
}
// Even an empty text counts as given here, since the optional then holds a value.
void Assign(std::optional<std::string>& field, const OptionValue& value) { field = value.text; }
// An option of kWord whose words are an enumeration's names in its order.
template <typename Enum>
void Assign(std::optional<Enum>& field, const OptionValue& value) {
  // The cast trusts the position of the word in the row's list. Reordering the names without the
  // enumeration would store the wrong value with no error.
  field = static_cast<Enum>(value.word);
}
// The architecture is a plain field, not an optional, so the template above does not match it.
void Assign(Architecture& field, const OptionValue& value) {
  field = static_cast<Architecture>(value.word);
}

// The member pointer is a template argument, so each instantiation is an ordinary function that a
// row can hold. For example, InRun<&RunOptions::ports> appends to the ports, while
// InRun<&RunOptions::reading> goes to the Reading overload. A field of a new type needs an Assign
// of its own.
template <auto kField>
Stored InRun(const OptionValue& value, ParsedCommand& parsed) {
  Assign(parsed.run.*kField, value);
  return std::nullopt;
}

// --platform and the options for single choices write separate fields, so neither overwrites the
// other, whichever comes first on the command line.
template <auto kField>
Stored InPlatform(const OptionValue& value, ParsedCommand& parsed) {
  Assign(parsed.run.platform.*kField, value);
  return std::nullopt;
}

// Texts for the unit's dialect are kept as typed. Nothing is compiled or matched here, so a
// malformed regular expression is not reported at this point.
template <auto kField>
Stored InDialect(const OptionValue& value, ParsedCommand& parsed) {
  Assign(parsed.run.dialect_text.*kField, value);
  return std::nullopt;
}

// Fills two fields from one list. "minMag" gives rounding = minMag and an empty roundings;
// "near_even,minMag" gives rounding = near_even and both modes in roundings.
Stored Roundings(const OptionValue& value, ParsedCommand& parsed) {
  const std::optional<std::vector<Rounding>> roundings = ParseRoundingList(value.text);
  if (!roundings) {
    return "not " + JoinedNames(kRoundingNames, ", ") + ", a list of them or all: '" +
           std::string(value.text) + "'";
  }
  // front() relies on a successful parse holding at least one mode.
  parsed.run.rounding = roundings->front();
  // The list stays empty for a single mode because CheckRun takes a non-empty one as modes in
  // turn: it then picks a mode by case number and adds a line of failures by rounding to the
  // summary. Assigning the empty list also clears what an earlier --rounding left.
  parsed.run.roundings = roundings->size() > 1 ? *roundings : std::vector<Rounding>();
  return std::nullopt;
}

// The help of --op, its operations from the operations' table:
//   "The one operation of the cases, or of vector lines without one:\n+ - * / sqrt ..."
std::string OpHelp() {
  std::vector<std::string_view> labels;
  std::vector<std::string_view> symbols;
  for (const OperationInfo& info : kOperations) {
    labels.push_back(OperationLabel(info.operation));
    // A zero character marks an operation without a symbol; those with one form the list of
    // exceptions to --model ieee.
    if (info.symbol != '\0') symbols.push_back(OperationLabel(info.operation));
  }
  // Only the generated part is wrapped, so the first sentence keeps its own line.
  return "The one operation of the cases, or of vector lines without one:\n" +
         WrappedWords(JoinedNames(labels, " ") + " (all but " + JoinedNames(symbols, " ") +
                          " need --model ieee).",
                      64);
}

// Must stay above kRows: objects at namespace scope in one source file are initialized in the
// order of their definitions, and a row built earlier would read a string not yet constructed.
const std::string kOpHelp = OpHelp();

const std::string kRoundingHelp = ListedNames(kRoundingNames, " (default)") +
                                  "\n(round to odd, --model ieee only); run: a list\n"
                                  "(near_even,minMag) or all, taken in turn.";

const std::string kModelHelp =
    "Reading of patterns: " + ListedNames(kReadingNames, " (default)") + ".";

// --help and --version, which the command line answers before it stores anything.
Stored Nothing(const OptionValue&, ParsedCommand&) { return std::nullopt; }

// The count has a default, so a typed number equal to it could not be recognized from the value.
// The separate flag records that the option was given.
Stored Cases(const OptionValue& value, ParsedCommand& parsed) {
  parsed.run.cases = value.number;
  parsed.run.cases_given = true;
  return std::nullopt;
}

// Whether every name of a comma list is an operation of the format model.
bool IsFormatOperationList(std::string_view list) {
  while (true) {
    // With no comma left, substr(0, npos) takes the rest, so the last name needs no special case.
    // A trailing comma leaves an empty name, which is parsed like the others.
    const std::size_t comma = list.find(',');
    // f32 serves only to recognize the name, as --float may not have been read yet.
    // CheckFormatChoice parses the kept text again with the chosen format.
    if (!ParseFormatOperation(list.substr(0, comma), fpw::Format::kF32)) return false;
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

// --op and --ops keep their text for the cases of a format (--float), which may name
// operations of the format model alone.
void KeepFormatOps(const OptionValue& value, ParsedCommand& parsed) {
  parsed.vectors.format_ops = value.text;
  // Clears the mark of an earlier --op or --ops, which would otherwise outlive the text it
  // described.
  parsed.vectors.format_only_ops = false;
}

// Tries the run's own operations first and the format model's second, so a list that both accept
// is stored in run.ops as usual. A list that only the format model knows is accepted too, and
// whether it can be used is decided later.
Stored Ops(const OptionValue& value, ParsedCommand& parsed) {
  KeepFormatOps(value, parsed);
  std::string error;
  const std::optional<std::string> ops = NormalOperationList(value.text, error);
  if (!ops && IsFormatOperationList(value.text)) {
    // run.ops keeps its former value on this path, so the flag is what tells that the typed
    // operations are not in it.
    parsed.vectors.format_only_ops = true;
    return std::nullopt;
  }
  // The message is the one NormalOperationList filled in; the second attempt reports none of its
  // own.
  if (!ops) return error;
  parsed.run.ops = *ops;
  return std::nullopt;
}

// The same two attempts as Ops, for one operation. The text is not split, so a comma list is
// handed over whole as a single name.
Stored Op(const OptionValue& value, ParsedCommand& parsed) {
  KeepFormatOps(value, parsed);
  const std::optional<Operation> operation = ParseOperation(value.text);
  if (!operation && ParseFormatOperation(value.text, fpw::Format::kF32)) {
    parsed.vectors.format_only_ops = true;
    return std::nullopt;
  }
  if (!operation) {
    return "not an operation's name or symbol: '" + std::string(value.text) + "'";
  }
  // Stores the operation's label instead of the typed text, so a name and a symbol of one
  // operation end up the same in run.ops, where CheckOperations asks whether the text is a named
  // list.
  parsed.run.ops = OperationLabel(*operation);
  return std::nullopt;
}

// The option is a negative one: its presence switches the field off, and no other row switches it
// on again.
Stored NotExact(const OptionValue&, ParsedCommand& parsed) {
  parsed.run.platform.exact_conversions = false;
  return std::nullopt;
}

// Comparing with one word is enough because the row admits just "any" and "exact"; a later "any"
// undoes an earlier "exact".
Stored NaNBits(const OptionValue& value, ParsedCommand& parsed) {
  parsed.run.exact_nan = value.text == "exact";
  return std::nullopt;
}

Stored SentLineEnd(const OptionValue& value, ParsedCommand& parsed) {
  parsed.run.line_end = static_cast<LineEnd>(value.word);  // kLineEndNames is in enum order
  return std::nullopt;
}

Stored Generator(const OptionValue& value, ParsedCommand& parsed) {
  parsed.run.generator = kGenerators[value.word].generator;  // GeneratorWords is in their order
  return std::nullopt;
}

// "model" sets the flag back to false, so it is accepted without a vector file, while "file" makes
// CheckCaseChoice ask for --vectors.
Stored Expected(const OptionValue& value, ParsedCommand& parsed) {
  parsed.run.expected_from_file = value.text == "file";
  return std::nullopt;
}

// Verdicts are appended, so a repeated --only widens the selection. The error quotes just the name
// that failed: a list "fail,other" is reported as 'other', with the verdict before it already
// stored.
Stored Only(const OptionValue& value, ParsedCommand& parsed) {
  std::string_view list = value.text;
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    const std::optional<Verdict> verdict = ParseVerdictName(name);
    if (!verdict) return "not a verdict: '" + std::string(name) + "'";
    parsed.run.only.push_back(*verdict);
    if (comma == std::string_view::npos) return std::nullopt;
    list.remove_prefix(comma + 1);
  }
}

// K/N: the K-th of N interleaved parts of the cases.
Stored Shard(const OptionValue& value, ParsedCommand& parsed) {
  const std::string_view text = value.text;
  const std::size_t slash = text.find('/');
  std::optional<std::uint64_t> index;
  std::optional<std::uint64_t> count;
  // Without a slash both numbers stay empty, and the test below rejects the text with the same
  // message as a bad number.
  if (slash != std::string_view::npos) {
    index = ParseDecimal(text.substr(0, slash));
    count = ParseDecimal(text.substr(slash + 1));
  }
  // The order matters, as the numbers are read only once both are known to exist. 3/4 passes,
  // while 0/4 and 5/4 fail. 1/0 fails as well, since 1 is greater than 0, so a stored count is at
  // least 1.
  if (!index || !count || *index == 0 || *index > *count) {
    return "not K/N with 1 <= K <= N: '" + std::string(text) + "'";
  }
  parsed.run.shard_index = *index;
  parsed.run.shard_count = *count;
  return std::nullopt;
}

// f32 stores nothing, as an unset format stands for it. The value goes to the expect options
// although the row serves vectors too.
Stored FloatFormat(const OptionValue& value, ParsedCommand& parsed) {
  const auto format = static_cast<fpw::Format>(value.word);  // kFormatNames is in enum order
  if (format != fpw::Format::kF32) parsed.expect.format = format;
  return std::nullopt;
}

Stored Saturate(const OptionValue&, ParsedCommand& parsed) {
  parsed.expect.saturate = true;
  return std::nullopt;
}

// This function has the name of the enumeration fpw::Format and hides it in the rest of this
// namespace, which is why the type is written with its qualifier.
Stored Format(const OptionValue& value, ParsedCommand& parsed) {
  parsed.vectors.testfloat_format = value.text == "testfloat";
  return std::nullopt;
}

Stored Shrink(const OptionValue&, ParsedCommand& parsed) {
  parsed.run.shrink = true;
  return std::nullopt;
}

Stored Json(const OptionValue&, ParsedCommand& parsed) {
  parsed.explain.json = true;
  return std::nullopt;
}

using enum OptionKind;

// Each row: {name, commands, kind, minimum, maximum, words, value name, help[, letter]}, store.
// clang-format off
const Row kRows[] = {
  {{"help", "", kFlag, 0, 0, "", "", "Show this help (of the COMMAND before it) and exit.", 'h'},
   Nothing},
  {{"version", "", kFlag, 0, 0, "", "", "Show the version and exit."}, Nothing},
  {{"profile", "run", kText, 0, 0, "", "FILE",
    "Read options from FILE first, a line of name = value each;\na bare NAME is "
    "$XDG_CONFIG_HOME/fpu-check/NAME."}, Nothing},
  {{"port", "run shrink", kText, 0, 0, "", "LINK",
    "A unit's link: PATH (serial), tcp:HOST:PORT, telnet:HOST:PORT,\nrfc2217:HOST:PORT or "
    "exec:COMMAND (run: one unit on each)."},
   InRun<&RunOptions::ports>},
  {{"baud", "run shrink", kNumber, 1, kIntMax, "", "N", "Line speed (default 115200)."},
   InRun<&RunOptions::baud>},
  {{"cases", "run vectors", kNumber, 1, kU64Max, "", "N",
    "Number of cases (default 1000; a level or --vectors: all)."}, Cases},
  {{"ops", "run vectors", kText, 0, 0, "", "SET|LIST",
    "Operators to draw from (default +-*/), or a comma list of\n"
    "operations (sqrt,fma,+); repeats are drawn more often."}, Ops},
  {{"op", "run vectors", kText, 0, 0, "", "OP", kOpHelp}, Op},
  {{"seed", "run vectors", kNumber, 0, kU64Max, "", "N",
    "Seed of the cases (default: a fresh one)."}, InRun<&RunOptions::seed>},
  {{"model", "run vectors shrink expect", kWord, 0, 0, BlankJoined<kReadingNames>(), "NAME",
    kModelHelp}, InRun<&RunOptions::reading>},
  {{"rounding", "run vectors shrink expect", kText, 0, 0, "", "MODE", kRoundingHelp},
   Roundings},
  {{"platform", "run vectors shrink expect", kWord, 0, 0,
    BlankJoined<kArchitectureNames>(), "NAME",
    "The unit's implementation choices (NaN results, min and max,\n"
    "tininess, invalid conversions): riscv (default), x86 or arm;\n"
    "an option below given on its own wins."},
   InPlatform<&PlatformOptions::architecture>},
  {{"nan", "run vectors shrink expect", kWord, 0, 0,
    BlankJoined<kNaNRuleNames>(), "RULE",
    "NaN results: riscv (7FC00000), x86 or arm (a NaN operand's\n"
    "payload), or default (the platform's default NaN only)."},
   InPlatform<&PlatformOptions::nan>},
  {{"min-max", "run vectors shrink expect", kWord, 0, 0,
    BlankJoined<kMinMaxNames>(), "NAME",
    "min and max: minimumNumber (riscv), minNum (IEEE 754-2008),\n"
    "minimum (arm) or x86."},
   InPlatform<&PlatformOptions::min_max>},
  {{"tininess", "run vectors shrink expect", kWord, 0, 0, BlankJoined<kTininessNames>(), "WHEN",
    "When a result is tiny for underflow: after (riscv, x86) or\n"
    "before (arm) rounding."},
   InPlatform<&PlatformOptions::tininess>},
  {{"generator", "run vectors", kWord, 0, 0, GeneratorWords(), "NAME", GeneratorHelp()},
   Generator},
  {{"int-overflow", "run vectors shrink expect", kWord, 0, 0,
    BlankJoined<kIntOverflowNames>(), "NAME",
    "What invalid conversions to integers give: riscv (the nearest\n"
    "end of the range), x86 (80000000, FFFFFFFF) or arm (riscv's,\n"
    "and 0 for a NaN)."}, InPlatform<&PlatformOptions::int_overflow>},
  {{"no-exact", "run vectors shrink expect", kFlag, 0, 0, "", "",
    "f2i and f2u never raise inexact (rint still does)."}, NotExact},
  {{"nan-bits", "run shrink", kWord, 0, 0, "any exact", "HOW",
    "A NaN answer passes as any NaN (default) or exact: only the\n"
    "platform's NaN bit for bit."}, NaNBits},
  {{"float", "vectors expect", kWord, 0, 0, kFormatNames, "NAME",
    "The format of the cases: f16, bf16, f32 (default), f64, e4m3\n"
    "or e5m2; operands as wide as the format, conversions named\n"
    "FROM_to_TO (f32_to_e4m3) in any; e4m3 and e5m2 have\n"
    "conversions only. vectors: operations by their names\n"
    "(sqrt,f2i64,f16_to_f32), uniform or exhaustive."}, FloatFormat},
  {{"saturate", "vectors expect", kFlag, 0, 0, "", "",
    "Conversions into e4m3 and e5m2 give the largest finite for\n"
    "an overflow or an infinity (default: the infinity or NaN)."}, Saturate},
  {{"format", "vectors", kWord, 0, 0, "case testfloat", "NAME",
    "case (default) or testfloat lines."}, Format},
  {{"ulps", "run shrink", kNumber, 0, kU32Max, "", "N",
    "Units in the last place that still pass (default 0)."}, InRun<&RunOptions::ulps>},
  {{"in-flight", "run shrink", kNumber, 1, 4096, "", "N",
    "Cases sent ahead of their answers (default 1)."}, InRun<&RunOptions::in_flight>},
  {{"timeout", "run shrink", kNumber, 1, kIntMax, "", "MS", "Wait for an answer, in ms (default 1000)."},
   InRun<&RunOptions::timeout_ms>},
  {{"connect-timeout", "run shrink", kNumber, 1, kIntMax, "", "MS",
    "Wait for a tcp: link to connect, in ms (default 5000)."},
   InRun<&RunOptions::connect_timeout_ms>},
  {{"line-end", "run shrink", kWord, 0, 0, kLineEndNames, "END",
    "End of a sent case: cr (default), lf or crlf."}, SentLineEnd},
  {{"send", "run shrink", kText, 0, 0, "", "FORMAT",
    "Line sent for a case (default {a}{op}{b}, and {op} {operands}\n"
    "for named operations); fields {a} {b} {c} {operands} {op}\n{rm} {n}, {{ and }} braces."},
   InDialect<&UnitDialectText::send>},
  {{"op-name", "run shrink", kText, 0, 0, "", "OP=TEXT",
    "Spelling of an operation in {op}, as *=MUL or sqrt=SQRT;\nrepeatable."},
   InDialect<&UnitDialectText::op_names>},
  {{"rm-name", "run shrink", kText, 0, 0, "", "MODE=TEXT",
    "Spelling of a rounding mode in {rm}, as minMag=RTZ; repeatable."},
   InDialect<&UnitDialectText::rm_names>},
  {{"answer", "run shrink", kText, 0, 0, "", "REGEX",
    "An answer line: group z the result's hex digits; optional\n"
    "groups flags and n (the echoed case number)."},
   InDialect<&UnitDialectText::answer>},
  {{"flag-names", "run shrink", kText, 0, 0, "", "LIST",
    "Words of the flags group for inexact, underflow, overflow,\n"
    "infinite, invalid, as NX,UF,OF,DZ,NV (default two hex digits)."},
   InDialect<&UnitDialectText::flag_names>},
  {{"ignore", "run shrink", kText, 0, 0, "", "REGEX",
    "Lines it matches anywhere are no answers: a unit's log or\nstatus lines, left out of the count."},
   InDialect<&UnitDialectText::ignore>},
  {{"vectors", "run vectors", kText, 0, 0, "", "FILE",
    "Take the cases from a vector file or a run's CSV report."}, InRun<&RunOptions::vectors>},
  {{"expected", "run", kWord, 0, 0, "model file", "model|file",
    "Judge against the model (default) or the file's own results and flags."}, Expected},
  {{"only", "run", kText, 0, 0, "", "LIST",
    "Of a report, only the rows with these verdicts, e.g. fail,garbled."}, Only},
  {{"shard", "run vectors", kText, 0, 0, "", "K/N",
    "Only the cases whose number is K modulo N, numbers kept (default 1/1)."}, Shard},
  {{"resume", "run", kText, 0, 0, "", "REPORT",
    "Finish the interrupted run of REPORT: its cases are skipped, new rows added."},
   InRun<&RunOptions::resume>},
  {{"resume-or-start", "run", kText, 0, 0, "", "REPORT",
    "--resume REPORT when its manifest is there, else a new run into\nREPORT: for a job a "
    "scheduler may start again."},
   InRun<&RunOptions::resume_or_start>},
  {{"report", "run merge", kText, 0, 0, "", "FILE",
    "CSV report, one row per case (- for stdout); its manifest goes to FILE.json."},
   InRun<&RunOptions::report>},
  {{"junit", "run merge", kText, 0, 0, "", "FILE", "JUnit XML report."},
   InRun<&RunOptions::junit>},
  {{"html", "run map merge", kText, 0, 0, "", "FILE",
    "Write the failure map, one self-contained HTML page."}, InRun<&RunOptions::html>},
  {{"shrink", "run", kFlag, 0, 0, "", "",
    "At the end, shrink an example of each of the top statements."}, Shrink},
  {{"shrink-cases", "run shrink", kNumber, 1, kU64Max, "", "N",
    "The most cases one shrink sends (default 2000)."}, InRun<&RunOptions::shrink_cases>},
  {{"json", "explain", kFlag, 0, 0, "", "", "Write the statements as JSON."}, Json},
  {{"max-failures", "run", kNumber, 1, kU64Max, "", "K", "Stop after K failed cases."},
   InRun<&RunOptions::max_failures>},
};
// clang-format on

}  // namespace

// The span points into a static array, so it stays valid while the program runs. The rows rely on
// strings built at start-up, so another source file's static initializer must not count on them
// being ready.
std::span<const OptionRow<ParsedCommand>> CheckOptionTable() { return kRows; }

}  // namespace fpw
