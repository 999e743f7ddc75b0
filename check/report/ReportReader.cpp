#include "check/report/ReportReader.h"

#include <algorithm>
#include <array>

#include "core/model/HexWord.h"
#include "core/model/ResultText.h"
#include "text/Decimal.h"
#include "text/PrintableText.h"

namespace fpw {
namespace {

// The columns a report may have, in the order of the header written today. Reports of
// older versions lack some of the optional ones and still read.
enum Column {
  kCase,
  kPort,
  kA,
  kOp,
  kB,
  kC,
  kExpected,
  kGot,
  kVerdict,
  kUlps,
  kTries,
  kAnswer,
  kRounding,
  kExpectedFlags,
  kGotFlags,
  kSource,
  kColumns
};

struct ColumnName {
  std::string_view name;
  bool required;
};

constexpr std::array<ColumnName, kColumns> kColumnNames = {{
    {"case", true},
    {"port", true},
    {"a", true},
    {"op", true},
    {"b", true},
    {"c", false},
    {"expected", true},
    {"got", true},
    {"verdict", true},
    {"ulps", true},
    {"tries", false},
    {"answer", true},
    {"rounding", false},
    {"expected_flags", false},
    {"got_flags", false},
    {"source", false},
}};

static_assert(kColumns == ReportRows::kColumnCount);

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
std::optional<ColumnPlaces> ColumnsOfHeader(std::string_view line) {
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

// An optional result of `operation`: empty, or as FormatResult writes it. False for
// anything else.
bool ParseOptionalResult(Operation operation, std::string_view text,
                         std::optional<std::uint32_t>& result) {
  if (text.empty()) return true;
  result = ParseResult(operation, text);
  return result.has_value();
}

// A field as a message quotes it.
std::string Quoted(const std::string& field) { return "'" + EscapeBytes(field) + "'"; }

// Empty, or two hex digits. False for anything else.
bool ParseOptionalFlags(std::string_view text, std::optional<std::uint8_t>& flags) {
  if (text.empty()) return true;
  const std::optional<std::uint32_t> value = ParseHexWord(text, 2);
  if (value) flags = static_cast<std::uint8_t>(*value);
  return value.has_value();
}

// One row into `result`, which may hold an earlier row; the message of what is wrong, or
// nothing.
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
  if (!number) return "case number " + Quoted(f(kCase)) + " is not a number";
  result.number = *number;
  result.port = UnescapeBytes(f(kPort));
  const std::optional<Operation> operation = ParseOperation(f(kOp));
  if (!operation) return "operation " + Quoted(f(kOp)) + " is no operation's symbol or name";
  result.test_case = {*operation, {}};
  // A row of + - * / has its b even in reports written before the column c.
  const int operand_count = InfoOf(*operation).operand_count;
  constexpr Column kOperandColumns[] = {kA, kB, kC};
  for (int i = 0; i < 3; ++i) {
    const Column column = kOperandColumns[i];
    const std::string& text = f(column);
    const std::string name = "operand " + std::string(1, static_cast<char>('a' + i));
    if (i >= operand_count) {
      if (!text.empty())
        return name + " " + Quoted(text) + " is given, and " +
               std::string(InfoOf(*operation).name) + " takes no such operand";
      continue;
    }
    const std::optional<std::uint32_t> operand = ParseHexWord(text);
    if (!operand) return name + " " + Quoted(text) + " is not 8 hex digits";
    result.test_case.operands[static_cast<std::size_t>(i)] = *operand;
  }
  result.expected.reset();
  result.got.reset();
  result.ulps.reset();
  result.expected_flags.reset();
  result.got_flags.reset();
  const std::string shape(ResultShape(*operation));
  if (!ParseOptionalResult(*operation, f(kExpected), result.expected)) {
    return "expected " + Quoted(f(kExpected)) + " is neither empty nor " + shape;
  }
  if (!ParseOptionalResult(*operation, f(kGot), result.got)) {
    return "got " + Quoted(f(kGot)) + " is neither empty nor " + shape;
  }
  const std::optional<Verdict> verdict = ParseVerdictName(f(kVerdict));
  if (!verdict) return "verdict " + Quoted(f(kVerdict)) + " is unknown";
  result.verdict = *verdict;
  if (f(kUlps) == "sign") {
    result.ulps = 0;
  } else if (!f(kUlps).empty()) {
    result.ulps = ParseSignedDecimal(f(kUlps));
    if (!result.ulps) return "ulps " + Quoted(f(kUlps)) + " is neither a whole number nor sign";
  }
  result.tries = 1;
  if (places[kTries]) {
    const auto tries = ParseDecimal(f(kTries), INT32_MAX);
    if (!tries || *tries < 1) return "tries " + Quoted(f(kTries)) + " is not a count from 1";
    result.tries = static_cast<int>(*tries);
  }
  result.answer = UnescapeBytes(f(kAnswer));
  result.rounding = Rounding::kNearEven;
  if (places[kRounding]) {
    const std::optional<Rounding> rounding = ParseRounding(f(kRounding));
    if (!rounding) return "rounding " + Quoted(f(kRounding)) + " is unknown";
    result.rounding = *rounding;
  }
  if (!ParseOptionalFlags(f(kExpectedFlags), result.expected_flags)) {
    return "expected_flags " + Quoted(f(kExpectedFlags)) + " is neither empty nor 2 hex digits";
  }
  if (!ParseOptionalFlags(f(kGotFlags), result.got_flags)) {
    return "got_flags " + Quoted(f(kGotFlags)) + " is neither empty nor 2 hex digits";
  }
  result.source = UnescapeBytes(f(kSource));
  return std::nullopt;
}

// Whether the rows under `header` end in a quoted field, as the answer and the source
// always are: a row cut short then ends in something else.
bool EndsQuoted(std::string_view header) {
  return header.ends_with(",answer") || header.ends_with(",source");
}

}  // namespace

bool ReportRows::IsHeader(std::string_view line) { return ColumnsOfHeader(line).has_value(); }

ReportRows::ReportRows(LineReader& lines, std::string_view header) : lines_(lines) {
  TakeHeader(header);
}

bool ReportRows::TakeHeader(std::string_view line) {
  places_ = ColumnsOfHeader(line);
  if (!places_) return false;
  field_count_ = SplitRow(line)->size();
  ends_quoted_ = EndsQuoted(line);
  return true;
}

bool ReportRows::ReadHeader() {
  std::string_view line;
  while (lines_.Next(line)) {
    if (line.starts_with('#')) {
      std::string_view comment = line.substr(1);
      if (comment.starts_with(' ')) comment.remove_prefix(1);
      comments_.emplace_back(comment);
      continue;
    }
    if (IsBlankOrComment(line)) continue;
    if (TakeHeader(line)) return true;
    break;
  }
  if (lines_.error()) {
    error_ = ReadError{lines_.line_number() + 1, *lines_.error()};
  } else {
    error_ = ReadError{std::max<std::uint64_t>(lines_.line_number(), 1),
                       "the report's header line is missing"};
  }
  return false;
}

bool ReportRows::Next(CaseResult& result) {
  if (error_ || cut_line_) return false;
  if (!places_ && !ReadHeader()) return false;
  std::string_view line;
  while (lines_.Next(line)) {
    if (line.empty()) continue;
    const std::optional<std::string> message = ReadRow(line, *places_, field_count_, result);
    // Rows are written whole with their line end: a last line without its end that is
    // not a whole row is what a crash left of one.
    if (!lines_.line_ended() && (message || (ends_quoted_ && !line.ends_with('"')))) {
      cut_line_ = lines_.line_number();
      return false;
    }
    if (message) {
      error_ = ReadError{lines_.line_number(), *message};
      return false;
    }
    return true;
  }
  if (lines_.error()) error_ = ReadError{lines_.line_number() + 1, *lines_.error()};
  return false;
}

bool IsReport(LineReader& lines) {
  std::string_view line;
  while (lines.Next(line)) {
    if (!IsBlankOrComment(line)) return ReportRows::IsHeader(line);
  }
  return false;
}

bool IsReport(std::string_view text) {
  LineReader lines(text);
  return IsReport(lines);
}

ReportReadResult ReadReport(std::string_view text) {
  LineReader lines(text);
  ReportRows rows(lines);
  ReportReadResult read;
  CaseResult result;
  while (rows.Next(result)) {
    read.results.push_back(result);
    read.lines.push_back(rows.line());
  }
  read.comments = rows.comments();
  read.error = rows.error();
  read.cut_line = rows.cut_line();
  return read;
}

}  // namespace fpw
