/*
 * Turns the texts of command line options into a list of rounding modes and a unit's dialect.
 * ReadUnitDialect gathers the operator and mode names first, since the line format takes them
 * over, then reads the answer side. It stops at the first error, and `dialect` then keeps the
 * parts already set.
 */
#include "check/cli/UnitOptions.h"

#include <algorithm>

namespace fpw {
namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

std::optional<std::vector<Rounding>> ParseRoundingList(std::string_view text) {
  std::vector<Rounding> roundings;
  if (text == "all") {
    for (const RoundingInfo& info : kRoundingTable) {
      if (info.ieee) roundings.push_back(info.rounding);
    }
    return roundings;
  }
  while (true) {
    // With no comma left, find gives npos and min makes it the text's size, so the last name runs
    // to the end. For "near_even,minMag" comma is 9, then 6, which equals the size and ends the
    // loop.
    const std::size_t comma = std::min(text.find(','), text.size());
    const std::optional<Rounding> rounding = ParseRounding(text.substr(0, comma));
    if (!rounding || std::find(roundings.begin(), roundings.end(), *rounding) != roundings.end()) {
      return std::nullopt;
    }
    roundings.push_back(*rounding);
    if (comma == text.size()) return roundings;
    text.remove_prefix(comma + 1);
  }
}

std::optional<std::string> ReadUnitDialect(const UnitDialectText& text,
                                           const std::vector<Rounding>& roundings,
                                           const std::vector<Operation>& operations,
                                           UnitDialect& dialect) {
  std::string error;
  UnitWords words;
  for (const std::string& info : text.op_names) {
    if (!words.AddOperatorName(info, error)) return "--op-name: " + error;
  }
  for (const std::string& info : text.rm_names) {
    if (!words.AddRoundingName(info, error)) return "--rm-name: " + error;
  }
  if (text.send) {
    std::optional<CaseLineFormat> format =
        CaseLineFormat::Parse(*text.send, std::move(words), roundings, operations, error);
    if (!format) return "--send " + Quoted(*text.send) + ": " + error;
    dialect.format = std::move(*format);
  } else {
    dialect.format = CaseLineFormat::Default(std::move(words));
  }
  // Checked after both branches, so the default format is held to it too.
  if (roundings.size() > 1 && !dialect.format.UsesRounding()) {
    return "--rounding: the cases take the modes in turn, so --send needs {rm}";
  }

  // Stays empty without --flag-names, which lets the branch below tell names that no --answer
  // would use.
  std::optional<FlagWords> flag_words;
  if (text.flag_names) {
    flag_words = ParseFlagWords(*text.flag_names, error);
    if (!flag_words) return "--flag-names: " + error;
  }
  if (text.answer) {
    std::optional<AnswerMatcher> matcher =
        AnswerMatcher::Parse(*text.answer, std::move(flag_words), error);
    if (!matcher) return "--answer " + Quoted(*text.answer) + ": " + error;
    dialect.answers = std::move(*matcher);
  } else if (flag_words) {
    return "--flag-names: needs an --answer with a group flags";
  }
  // Comes after --answer, whose matcher replaces dialect.answers as a whole.
  if (text.ignore && !dialect.answers.Ignore(*text.ignore, error)) {
    return "--ignore " + Quoted(*text.ignore) + ": " + error;
  }
  return std::nullopt;
}

}  // namespace fpw
