#include "check/cli/UnitOptions.h"

#include <algorithm>

namespace fpw {
namespace {

constexpr Rounding kIeeeRoundings[] = {Rounding::kNearEven, Rounding::kNearMaxMag,
                                       Rounding::kMinMag, Rounding::kMin, Rounding::kMax};
constexpr const char* kDialectOptions[] = {"send", "op-name", "rm-name", "answer", "flag-names"};

std::string Quoted(const QString& text) { return "'" + text.toStdString() + "'"; }

}  // namespace

std::optional<std::vector<Rounding>> ParseRoundingList(std::string_view text) {
  if (text == "all") return std::vector<Rounding>(std::begin(kIeeeRoundings), std::end(kIeeeRoundings));
  std::vector<Rounding> roundings;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::optional<Rounding> rounding = ParseRounding(text.substr(start, comma - start));
    if (!rounding || std::find(roundings.begin(), roundings.end(), *rounding) != roundings.end()) {
      return std::nullopt;
    }
    roundings.push_back(*rounding);
    if (comma == text.size()) return roundings;
    start = comma + 1;
  }
}

void AddUnitDialectOptions(QCommandLineParser& parser) {
  parser.addOptions({
      {"send", "Line sent for a case (default {a}{op}{b}); fields {a} {b} {op} {rm} {n}.",
       "FORMAT"},
      {"op-name", "Spelling of an operator in {op}, as *=MUL; repeatable.", "OP=TEXT"},
      {"rm-name", "Spelling of a rounding mode in {rm}, as minMag=RTZ; repeatable.",
       "MODE=TEXT"},
      {"answer", "Expression of an answer: group z the result, flags and n optional.", "REGEX"},
      {"flag-names", "Words of the flags group, as NX,UF,OF,DZ,NV (default two hex digits).",
       "LIST"},
  });
}

bool UnitDialectOptionsSet(const QCommandLineParser& parser) {
  return std::any_of(std::begin(kDialectOptions), std::end(kDialectOptions),
                     [&](const char* name) { return parser.isSet(name); });
}

std::optional<std::string> ReadUnitDialect(const QCommandLineParser& parser,
                                           const std::vector<Rounding>& roundings,
                                           UnitDialect& dialect) {
  std::string error;
  UnitWords words;
  for (const QString& spec : parser.values("op-name")) {
    if (!words.AddOperatorName(spec.toStdString(), error)) return "--op-name: " + error;
  }
  for (const QString& spec : parser.values("rm-name")) {
    if (!words.AddRoundingName(spec.toStdString(), error)) return "--rm-name: " + error;
  }
  const QString send = parser.isSet("send") ? parser.value("send")
                                            : QString::fromLatin1(CaseLineFormat::kDefault.data(),
                                                                  CaseLineFormat::kDefault.size());
  std::optional<CaseLineFormat> format =
      CaseLineFormat::Parse(send.toStdString(), std::move(words), roundings, error);
  if (!format) return "--send " + Quoted(send) + ": " + error;
  if (roundings.size() > 1 && !format->UsesRounding()) {
    return "--rounding: the cases take the modes in turn, so --send needs {rm}";
  }
  dialect.format = std::move(*format);

  std::optional<FlagWords> flag_names;
  if (parser.isSet("flag-names")) {
    flag_names = ParseFlagWords(parser.value("flag-names").toStdString(), error);
    if (!flag_names) return "--flag-names: " + error;
  }
  if (!parser.isSet("answer")) {
    if (flag_names) return "--flag-names: needs an --answer with a group flags";
    return std::nullopt;
  }
  const QString answer = parser.value("answer");
  std::optional<AnswerMatcher> matcher =
      AnswerMatcher::Parse(answer.toStdString(), std::move(flag_names), error);
  if (!matcher) return "--answer " + Quoted(answer) + ": " + error;
  dialect.answers = std::move(*matcher);
  return std::nullopt;
}

}  // namespace fpw
