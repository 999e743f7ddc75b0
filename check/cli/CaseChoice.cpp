#include "check/cli/CaseChoice.h"

#include <algorithm>

#include "check/report/ReportReader.h"

namespace fpw {
namespace {

constexpr const char* kRunOnly[] = {"vectors", "expected", "only", "html"};

std::optional<CaseGenerator> ParseGenerator(const QString& name) {
  if (name == "uniform") return CaseGenerator::kUniform;
  if (name == "level1") return CaseGenerator::kLevel1;
  if (name == "level2") return CaseGenerator::kLevel2;
  return std::nullopt;
}

bool EachOperatorAtMostOnce(const std::string& ops) {
  for (std::size_t i = 0; i < ops.size(); ++i) {
    if (!IsCaseOperator(ops[i]) || ops.find(ops[i], i + 1) != std::string::npos) return false;
  }
  return !ops.empty();
}

std::string Quoted(const QString& text) { return "'" + text.toStdString() + "'"; }

std::optional<std::string> ReadOnly(const QString& list, std::vector<Verdict>& only) {
  for (const QString& name : list.split(',')) {
    const std::optional<Verdict> verdict = ParseVerdictName(name.toStdString());
    if (!verdict) return "--only: not a verdict: " + Quoted(name);
    only.push_back(*verdict);
  }
  return std::nullopt;
}

}  // namespace

void AddCaseChoiceOptions(QCommandLineParser& parser) {
  parser.addOptions({
      {"generator", "uniform (default), level1 or level2 (edge-weighted).", "NAME"},
      {"op", "The one operator of the cases, or of vector lines without one.", "OP"},
      {"vectors", "Take the cases from a vector file or a run's CSV report.", "FILE"},
      {"expected", "Judge against the model (default) or the file's own results.", "model|file"},
      {"only", "Of a report, only the rows with these verdicts, e.g. fail,garbled.", "LIST"},
      {"html", "Write the failure map, one self-contained HTML page.", "FILE"},
      {"format", "vectors: case (default) or testfloat lines.", "NAME"},
  });
}

std::optional<std::string> ReadCaseChoice(const QCommandLineParser& parser,
                                          const std::string& command, RunOptions& options,
                                          bool& testfloat_format) {
  // Step 1: the options that belong to one command only.
  if (command != "run") {
    for (const char* name : kRunOnly) {
      if (parser.isSet(name)) return std::string("--") + name + " is for 'run' only";
    }
  }
  if (command == "expect") {
    for (const char* name : {"generator", "op", "format"}) {
      if (parser.isSet(name)) return std::string("--") + name + " is not for 'expect'";
    }
    return std::nullopt;
  }
  if (command != "vectors" && parser.isSet("format")) return "--format is for 'vectors' only";

  // Step 2: the source and the operators.
  if (parser.isSet("generator")) {
    const std::optional<CaseGenerator> generator = ParseGenerator(parser.value("generator"));
    if (!generator) {
      return "--generator: not uniform, level1 or level2: " + Quoted(parser.value("generator"));
    }
    options.generator = *generator;
  }
  if (parser.isSet("op")) {
    if (parser.isSet("ops")) return "--op and --ops exclude each other";
    const QString op = parser.value("op");
    if (op.size() != 1 || !IsCaseOperator(op.toStdString()[0])) {
      return "--op: not one of + - * /: " + Quoted(op);
    }
    options.ops = op.toStdString();
  }
  if (options.generator != CaseGenerator::kUniform && !EachOperatorAtMostOnce(options.ops)) {
    return "--ops: a level takes each of + - * / at most once: '" + options.ops + "'";
  }

  // Step 3: a vector file instead of a generator, and what is judged against.
  options.vectors = parser.value("vectors").toStdString();
  if (!options.vectors.empty()) {
    if (parser.isSet("generator")) return "--vectors and --generator exclude each other";
    if (parser.isSet("ops")) return "--vectors takes --op (for lines without one), not --ops";
  }
  if (parser.isSet("expected")) {
    const QString expected = parser.value("expected");
    if (expected != "model" && expected != "file") {
      return "--expected: not model or file: " + Quoted(expected);
    }
    options.expected_from_file = expected == "file";
    if (options.expected_from_file && options.vectors.empty()) {
      return "--expected file needs --vectors";
    }
  }
  if (parser.isSet("only")) {
    if (options.vectors.empty()) return "--only needs --vectors REPORT";
    if (std::optional<std::string> message = ReadOnly(parser.value("only"), options.only)) {
      return message;
    }
  }
  options.html = parser.value("html").toStdString();

  // Step 4: the line format of `vectors`. TestFloat's lines name no operator and end with
  // IEEE exception flags, which the host raises in four of the five roundings.
  const QString format = parser.isSet("format") ? parser.value("format") : "case";
  if (format != "case" && format != "testfloat") {
    return "--format: not case or testfloat: " + Quoted(format);
  }
  testfloat_format = format == "testfloat";
  if (testfloat_format) {
    if (options.ops.size() != 1) return "--format testfloat: one operator (--op) only";
    if (options.reading != Reading::kIeee) return "--format testfloat: needs --model ieee";
    if (options.rounding == Rounding::kNearMaxMag) {
      return "--format testfloat: the exception flags of near_maxMag are not known";
    }
  }
  return std::nullopt;
}

std::optional<std::string> ReadMapOptions(const QCommandLineParser& parser,
                                          const QStringList& positional, MapOptions& map) {
  if (positional.size() != 2) return "map: one REPORT expected";
  if (!parser.isSet("html")) return "map: missing --html";
  for (const QString& name : parser.optionNames()) {
    if (name != "html") return "--" + name.toStdString() + " is not for 'map'";
  }
  map.report = positional[1].toStdString();
  map.html = parser.value("html").toStdString();
  return std::nullopt;
}

}  // namespace fpw
