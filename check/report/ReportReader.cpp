#include "check/report/ReportReader.h"

#include <algorithm>
#include <array>

#include "core/Decimal.h"
#include "core/HexWord.h"
#include "core/TextLines.h"

namespace fpw {
namespace {

// The columns a report may have, in the order of the header written today. Reports of
// older versions lack some of the optional ones and still read.
enum Column {
  kCase, kPort, kA, kOp, kB, kExpected, kGot, kVerdict, kUlps, kTries, kAnswer, kRounding,
  kExpectedFlags, kGotFlags, kColumns
};

struct ColumnName {
  std::string_view name;
  bool required;
};

constexpr std::array<ColumnName, kColumns> kColumnNames = {{
    {"case", true}, {"port", true}, {"a", true}, {"op", true}, {"b", true},
    {"expected", true}, {"got", true}, {"verdict", true}, {"ulps", true}, {"tries", false},
    {"answer", true}, {"rounding", false}, {"expected_flags", false}, {"got_flags", false},
}};

// Where each column stands in a row; a column the header lacks stands nowhere.
using ColumnPlaces = std::array<std::optional<std::size_t>, kColumns>;

// The fields of one CSV row: a field in double quotes may hold commas, and "" in it
// stands for one quote. Nothing for an unterminated quote.
std::optional<std::vector<std::string>> SplitRow(std::string_view row) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  if (quoted) return std::nullopt;
  return fields;
}

// The places of the columns a header names; nothing for a line that is no report's header:
// a name that is no column's, one given twice, or a required column missing.
std::optional<ColumnPlaces> ReadHeader(std::string_view line) {
  const std::optional<std::vector<std::string>> split = SplitRow(line);
  if (!split) return std::nullopt;
  const std::vector<std::string>& names = *split;
  ColumnPlaces places;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto column = std::find_if(kColumnNames.begin(), kColumnNames.end(),
                                     [&](const ColumnName& c) { return c.name == names[i]; });
    if (column == kColumnNames.end()) return std::nullopt;
    auto& place = places[static_cast<std::size_t>(column - kColumnNames.begin())];
    if (place) return std::nullopt;
    place = i;
  }
  for (std::size_t column = 0; column < kColumns; ++column) {
    if (kColumnNames[column].required && !places[column]) return std::nullopt;
  }
  return places;
}

// An optional pattern: empty, or eight hex digits. False for anything else.
bool ParseOptionalPattern(std::string_view text, std::optional<std::uint32_t>& pattern) {
  if (text.empty()) return true;
  pattern = ParseHexWord(text);
  return pattern.has_value();
}

// Empty, or two hex digits. False for anything else.
bool ParseOptionalFlags(std::string_view text, std::optional<std::uint8_t>& flags) {
  if (text.empty()) return true;
  const std::optional<std::uint32_t> value = ParseHexWord(text, 2);
  if (value) flags = static_cast<std::uint8_t>(*value);
  return value.has_value();
}

// One row into `result`; the message of what is wrong, or nothing.
std::optional<std::string> ReadRow(std::string_view row, const ColumnPlaces& places,
                                   std::size_t field_count, CaseResult& result) {
  const std::optional<std::vector<std::string>> fields = SplitRow(row);
  if (!fields) return "a quoted field is not closed";
  if (fields->size() != field_count) {
    return std::to_string(field_count) + " fields expected, " + std::to_string(fields->size()) +
           " found";
  }
  static const std::string kAbsent;
  const auto f = [&](Column column) -> const std::string& {
    const auto& place = places[column];
    return place ? (*fields)[*place] : kAbsent;
  };
  const auto number = ParseDecimal(f(kCase));
  if (!number) return "case number '" + f(kCase) + "' is not a number";
  result.number = *number;
  result.port = f(kPort);
  const std::optional<std::uint32_t> a = ParseHexWord(f(kA));
  const std::optional<std::uint32_t> b = ParseHexWord(f(kB));
  if (!a) return "operand a '" + f(kA) + "' is not 8 hex digits";
  if (!b) return "operand b '" + f(kB) + "' is not 8 hex digits";
  if (f(kOp).size() != 1 || !IsCaseOperator(f(kOp)[0])) {
    return "operator '" + f(kOp) + "' is none of + - * /";
  }
  result.test_case = {*a, f(kOp)[0], *b};
  if (!ParseOptionalPattern(f(kExpected), result.expected)) {
    return "expected '" + f(kExpected) + "' is neither empty nor 8 hex digits";
  }
  if (!ParseOptionalPattern(f(kGot), result.got)) {
    return "got '" + f(kGot) + "' is neither empty nor 8 hex digits";
  }
  const std::optional<Verdict> verdict = ParseVerdictName(f(kVerdict));
  if (!verdict) return "verdict '" + f(kVerdict) + "' is unknown";
  result.verdict = *verdict;
  if (f(kUlps) == "sign") {
    result.ulps = 0;
  } else if (!f(kUlps).empty()) {
    result.ulps = ParseSignedDecimal(f(kUlps));
    if (!result.ulps) return "ulps '" + f(kUlps) + "' is neither a whole number nor sign";
  }
  if (places[kTries]) {
    const auto tries = ParseDecimal(f(kTries), INT32_MAX);
    if (!tries || *tries < 1) return "tries '" + f(kTries) + "' is not a count from 1";
    result.tries = static_cast<int>(*tries);
  }
  result.answer = f(kAnswer);
  if (places[kRounding]) {
    const std::optional<Rounding> rounding = ParseRounding(f(kRounding));
    if (!rounding) return "rounding '" + f(kRounding) + "' is unknown";
    result.rounding = *rounding;
  }
  if (!ParseOptionalFlags(f(kExpectedFlags), result.expected_flags)) {
    return "expected_flags '" + f(kExpectedFlags) + "' is neither empty nor 2 hex digits";
  }
  if (!ParseOptionalFlags(f(kGotFlags), result.got_flags)) {
    return "got_flags '" + f(kGotFlags) + "' is neither empty nor 2 hex digits";
  }
  return std::nullopt;
}

}  // namespace

bool IsReport(std::string_view text) {
  for (const std::string_view line : SplitLines(text)) {
    if (!IsBlankOrComment(line)) return ReadHeader(line).has_value();
  }
  return false;
}

ReportReadResult ReadReport(std::string_view text) {
  ReportReadResult read;
  std::optional<ColumnPlaces> places;
  std::size_t field_count = 0;
  std::uint64_t line_number = 0;
  for (const std::string_view line : SplitLines(text)) {
    ++line_number;
    if (!places) {
      if (line.starts_with('#')) {
        std::string_view comment = line.substr(1);
        if (comment.starts_with(' ')) comment.remove_prefix(1);
        read.report.comments.emplace_back(comment);
      } else if ((places = ReadHeader(line))) {
        field_count = SplitRow(line)->size();
      } else if (!IsBlankOrComment(line)) {
        read.error = ReadError{line_number, "the report's header line is missing"};
        return read;
      }
      continue;
    }
    if (line.empty()) continue;
    CaseResult result;
    if (std::optional<std::string> message = ReadRow(line, *places, field_count, result)) {
      read.error = ReadError{line_number, std::move(*message)};
      return read;
    }
    read.report.results.push_back(std::move(result));
    read.report.lines.push_back(line_number);
  }
  if (!places) read.error = ReadError{line_number, "the report's header line is missing"};
  return read;
}

}  // namespace fpw
