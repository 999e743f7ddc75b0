#include "check/cli/CommandLine.h"

#include "check/cli/CaseChoice.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <charconv>
#include <limits>

namespace fpw {
namespace {

constexpr char kProgram[] = "fpu-check";

constexpr char kDescription[] =
    "Checks a single-precision floating-point unit on a serial line.\n"
    "\n"
    "Commands:\n"
    "  run       send random cases to one unit on each --port and judge the answers\n"
    "            (or edge-weighted ones with --generator, or a file's with --vectors)\n"
    "  vectors   print the cases a run would send, with their expected patterns\n"
    "  map       draw the failure map of a finished run's CSV report (--html FILE)\n"
    "  expect    print the expected pattern and short value of each CASE\n"
    "            (17 characters, for example 3F800000+40000000)\n"
    "\n"
    "Exit status: 0 every case passed, 1 a case failed, had no answer or was garbled,\n"
    "2 trouble (usage, a link that cannot be opened or is lost), 130 interrupted.";

ParsedCommand UsageError(const std::string& message) {
  ParsedCommand parsed;
  parsed.kind = ParsedCommand::Kind::kUsageError;
  parsed.text = std::string(kProgram) + ": " + message + "\nTry '" + kProgram +
                " --help' for more information.\n";
  return parsed;
}

// A whole number in [minimum, maximum], written in decimal with nothing around it.
std::optional<std::uint64_t> ParseNumber(const QString& text, std::uint64_t minimum,
                                         std::uint64_t maximum) {
  const std::string digits = text.toStdString();
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
    return std::nullopt;
  }
  if (value < minimum || value > maximum) return std::nullopt;
  return value;
}

struct NumberOption {
  const char* name;
  std::uint64_t minimum;
  std::uint64_t maximum;
};

}  // namespace

ParsedCommand ParseCommandLine(const QStringList& arguments, const std::string& version) {
  QCommandLineParser parser;
  parser.setApplicationDescription(kDescription);
  parser.addPositionalArgument("command", "run, expect, vectors or map");
  const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
  const QCommandLineOption version_option("version", "Show the version and exit.");
  const QCommandLineOption port("port", "Serial port of a unit; repeat for several units.",
                                "PATH");
  const QCommandLineOption baud("baud", "Line speed (default 115200).", "N");
  const QCommandLineOption cases("cases", "Number of cases (default 1000; a level or --vectors: all).", "N");
  const QCommandLineOption ops("ops", "Operators to draw from (default +-*/).", "SET");
  const QCommandLineOption seed("seed", "Seed of the cases (default: a fresh one).", "N");
  const QCommandLineOption model("model", "Reading of patterns: workbench (default) or ieee.",
                                 "NAME");
  const QCommandLineOption rounding(
      "rounding", "near_even (default), near_maxMag, minMag, min or max.", "MODE");
  const QCommandLineOption ulps("ulps", "Units in the last place that still pass (default 0).",
                                "N");
  const QCommandLineOption in_flight("in-flight", "Cases sent ahead of their answers (default 1).",
                                     "N");
  const QCommandLineOption timeout("timeout", "Wait for an answer, in ms (default 1000).", "MS");
  const QCommandLineOption line_end("line-end", "End of a sent case: cr (default), lf or crlf.",
                                    "END");
  const QCommandLineOption report("report", "CSV report, one row per case (- for stdout).",
                                  "FILE");
  const QCommandLineOption junit("junit", "JUnit XML report.", "FILE");
  const QCommandLineOption max_failures("max-failures", "Stop after K failed cases.", "K");
  parser.addOptions({help, version_option, port, baud, cases, ops, seed, model, rounding, ulps,
                     in_flight, timeout, line_end, report, junit, max_failures});
  AddCaseChoiceOptions(parser);

  if (!parser.parse(arguments)) return UsageError(parser.errorText().toStdString());
  ParsedCommand parsed;
  if (parser.isSet(help)) {
    parsed.kind = ParsedCommand::Kind::kShowText;
    parsed.text = "Usage: fpu-check run --port PATH [OPTION]...\n"
                  "  or:  fpu-check expect [--model NAME] [--rounding MODE] CASE...\n"
        "  or:  fpu-check vectors [--generator NAME] [--op OP|--ops SET] [OPTION]...\n"
        "  or:  fpu-check map REPORT --html FILE\n" +
                  parser.helpText().section('\n', 2).toStdString();
    return parsed;
  }
  if (parser.isSet(version_option)) {
    parsed.kind = ParsedCommand::Kind::kShowText;
    parsed.text = std::string(kProgram) + " " + version + "\n";
    return parsed;
  }

  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty()) return UsageError("missing command (run, expect, vectors or map)");
  const QString command = positional.first();
  if (command == "map") {
    if (const auto message = ReadMapOptions(parser, positional, parsed.map)) {
      return UsageError(*message);
    }
    parsed.kind = ParsedCommand::Kind::kMap;
    return parsed;
  }

  std::optional<Reading> reading = Reading::kWorkbench;
  if (parser.isSet(model)) reading = ParseReading(parser.value(model).toStdString());
  if (!reading) return UsageError("--model: not workbench or ieee: '" +
                                  parser.value(model).toStdString() + "'");
  std::optional<Rounding> rounding_mode = Rounding::kNearEven;
  if (parser.isSet(rounding)) rounding_mode = ParseRounding(parser.value(rounding).toStdString());
  if (!rounding_mode) return UsageError("--rounding: not a rounding mode: '" +
                                        parser.value(rounding).toStdString() + "'");

  if (command == "expect") {
    for (const auto* option : {&port, &baud, &cases, &ops, &seed, &ulps, &in_flight, &timeout,
                               &line_end, &report, &junit, &max_failures}) {
      if (parser.isSet(*option)) {
        return UsageError("--" + option->names().first().toStdString() + " is for 'run' only");
      }
    }
    bool unused_format = false;
    if (const auto message = ReadCaseChoice(parser, "expect", parsed.run, unused_format)) {
      return UsageError(*message);
    }
    if (positional.size() < 2) return UsageError("expect: missing CASE");
    parsed.kind = ParsedCommand::Kind::kExpect;
    parsed.expect.reading = *reading;
    parsed.expect.rounding = *rounding_mode;
    for (qsizetype i = 1; i < positional.size(); ++i) {
      parsed.expect.cases.push_back(positional[i].toStdString());
    }
    return parsed;
  }
  const bool vectors = command == "vectors";
  if (command != "run" && !vectors) {
    return UsageError("unknown command: '" + command.toStdString() + "'");
  }
  if (positional.size() > 1) {
    return UsageError(command.toStdString() + ": unexpected argument: '" +
                      positional[1].toStdString() + "'");
  }
  if (vectors) {
    for (const char* name : {"port", "baud", "ulps", "in-flight", "timeout", "line-end", "report",
                             "junit", "max-failures"}) {
      if (parser.isSet(name)) return UsageError(std::string("--") + name + " is for 'run' only");
    }
  }

  RunOptions& run = parsed.run;
  run.reading = *reading;
  run.rounding = *rounding_mode;
  for (const QString& path : parser.values(port)) run.ports.push_back(path.toStdString());
  if (run.ports.empty() && !vectors) return UsageError("run: missing --port");

  constexpr auto kIntMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  constexpr auto kU32Max = static_cast<std::uint64_t>(std::numeric_limits<std::uint32_t>::max());
  constexpr auto kU64Max = std::numeric_limits<std::uint64_t>::max();
  const NumberOption number_options[] = {
      {"baud", 1, kIntMax},    {"cases", 1, kU64Max},   {"seed", 0, kU64Max},
      {"ulps", 0, kU32Max},    {"in-flight", 1, 4096},  {"timeout", 1, kIntMax},
      {"max-failures", 1, kU64Max},
  };
  std::uint64_t values[std::size(number_options)] = {};
  bool set[std::size(number_options)] = {};
  for (std::size_t i = 0; i < std::size(number_options); ++i) {
    const NumberOption& option = number_options[i];
    if (!parser.isSet(option.name)) continue;
    const QString text = parser.value(option.name);
    const auto value = ParseNumber(text, option.minimum, option.maximum);
    if (!value) {
      return UsageError("--" + std::string(option.name) + ": not a number from " +
                        std::to_string(option.minimum) + " to " +
                        std::to_string(option.maximum) + ": '" + text.toStdString() + "'");
    }
    values[i] = *value;
    set[i] = true;
  }
  if (set[0]) run.baud = static_cast<int>(values[0]);
  if (set[1]) run.cases = values[1];
  run.cases_given = set[1];
  if (set[2]) run.seed = values[2];
  if (set[3]) run.ulps = static_cast<std::uint32_t>(values[3]);
  if (set[4]) run.in_flight = static_cast<int>(values[4]);
  if (set[5]) run.timeout_ms = static_cast<int>(values[5]);
  if (set[6]) run.max_failures = values[6];

  if (parser.isSet(ops)) {
    run.ops = parser.value(ops).toStdString();
    if (run.ops.empty()) return UsageError("--ops: the set is empty");
  }
  if (parser.isSet(line_end)) {
    const QString end = parser.value(line_end);
    if (end == "cr") {
      run.line_end = "\r";
    } else if (end == "lf") {
      run.line_end = "\n";
    } else if (end == "crlf") {
      run.line_end = "\r\n";
    } else {
      return UsageError("--line-end: not cr, lf or crlf: '" + end.toStdString() + "'");
    }
  }
  run.report = parser.value(report).toStdString();
  run.junit = parser.value(junit).toStdString();
  if (const auto message =
          ReadCaseChoice(parser, command.toStdString(), run, parsed.vectors.testfloat_format)) {
    return UsageError(*message);
  }
  if (vectors) {
    parsed.vectors.cases = run;
    parsed.kind = ParsedCommand::Kind::kVectors;
    return parsed;
  }
  parsed.kind = ParsedCommand::Kind::kRun;
  return parsed;
}

}  // namespace fpw
