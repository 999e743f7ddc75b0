#include "check/report/ReportReader.h"

#include <charconv>

#include "check/report/CsvReport.h"
#include "core/HexWord.h"
#include "core/PrintableText.h"

namespace fpw {
namespace {

constexpr Verdict kVerdicts[] = {Verdict::kPass,     Verdict::kClose,   Verdict::kFail,
                                 Verdict::kNoAnswer, Verdict::kGarbled, Verdict::kUnchecked};

// The header of reports written before rows named their source.
constexpr std::string_view kHeaderWithoutSource =
    "case,port,a,op,b,expected,got,verdict,ulps,answer";

enum Field { kCase, kPort, kA, kOp, kB, kExpected, kGot, kVerdict, kUlps, kAnswer, kSource };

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

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return number;
}

// An optional pattern: empty, or eight hex digits. False for anything else.
bool ParseOptionalPattern(std::string_view text, std::optional<std::uint32_t>& pattern) {
  if (text.empty()) return true;
  pattern = ParseHexWord(text);
  return pattern.has_value();
}

// A field as a message quotes it.
std::string Quoted(const std::string& field) { return "'" + Printable(field) + "'"; }

// One row of `field_count` fields into `result`; the message of what is wrong, or nothing.
std::optional<std::string> ReadRow(std::string_view row, std::size_t field_count,
                                   CaseResult& result) {
  const std::optional<std::vector<std::string>> fields = SplitRow(row);
  if (!fields) return "a quoted field is not closed";
  if (fields->size() != field_count) {
    return std::to_string(field_count) + " fields expected, " + std::to_string(fields->size()) +
           " found";
  }
  const std::vector<std::string>& f = *fields;
  const auto number = ParseNumber<std::uint64_t>(f[kCase]);
  if (!number) return "case number " + Quoted(f[kCase]) + " is not a number";
  result.number = *number;
  result.port = f[kPort];
  const std::optional<std::uint32_t> a = ParseHexWord(f[kA]);
  const std::optional<std::uint32_t> b = ParseHexWord(f[kB]);
  if (!a) return "operand a " + Quoted(f[kA]) + " is not 8 hex digits";
  if (!b) return "operand b " + Quoted(f[kB]) + " is not 8 hex digits";
  if (f[kOp].size() != 1 || !IsCaseOperator(f[kOp][0])) {
    return "operator " + Quoted(f[kOp]) + " is none of + - * /";
  }
  result.test_case = {*a, f[kOp][0], *b};
  result.expected.reset();
  result.got.reset();
  result.ulps.reset();
  if (!ParseOptionalPattern(f[kExpected], result.expected)) {
    return "expected " + Quoted(f[kExpected]) + " is neither empty nor 8 hex digits";
  }
  if (!ParseOptionalPattern(f[kGot], result.got)) {
    return "got " + Quoted(f[kGot]) + " is neither empty nor 8 hex digits";
  }
  const std::optional<Verdict> verdict = ParseVerdictName(f[kVerdict]);
  if (!verdict) return "verdict " + Quoted(f[kVerdict]) + " is unknown";
  result.verdict = *verdict;
  if (!f[kUlps].empty()) {
    result.ulps = ParseNumber<std::int64_t>(f[kUlps]);
    if (!result.ulps) return "ulps " + Quoted(f[kUlps]) + " is not a whole number";
  }
  result.answer = f[kAnswer];
  result.source = field_count > kSource ? f[kSource] : std::string();
  return std::nullopt;
}

}  // namespace

std::optional<Verdict> ParseVerdictName(std::string_view name) {
  for (const Verdict verdict : kVerdicts) {
    if (VerdictName(verdict) == name) return verdict;
  }
  return std::nullopt;
}

bool ReportRows::IsHeader(std::string_view line) {
  return line == kReportHeader || line == kHeaderWithoutSource;
}

ReportRows::ReportRows(LineReader& lines, std::string_view header)
    : lines_(lines), fields_(header == kReportHeader ? kSource + 1 : kSource) {}

bool ReportRows::ReadHeader() {
  std::string_view line;
  while (lines_.Next(line)) {
    if (IsBlankOrComment(line)) continue;
    if (IsHeader(line)) {
      fields_ = line == kReportHeader ? kSource + 1 : kSource;
      return true;
    }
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
  if (fields_ == 0 && !ReadHeader()) return false;
  std::string_view line;
  while (lines_.Next(line)) {
    if (line.empty()) continue;
    const std::optional<std::string> message = ReadRow(line, fields_, result);
    // Rows are written whole with their line end, and end in a quoted field: a last line
    // without its end that is not such a row is what a crash left of one.
    if (!lines_.line_ended() && (message || !line.ends_with('"'))) {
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
  read.error = rows.error();
  read.cut_line = rows.cut_line();
  return read;
}

}  // namespace fpw
