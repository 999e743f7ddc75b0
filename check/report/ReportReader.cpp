#include "check/report/ReportReader.h"

#include <charconv>

#include "core/HexWord.h"
#include "core/TextLines.h"

namespace fpw {
namespace {

enum Field {
  kCase, kPort, kA, kOp, kB, kExpected, kGot, kVerdict, kUlps, kAnswer,
  kFieldsWithoutFlags,  // the end of a row of the older header
  kRounding = kFieldsWithoutFlags, kExpectedFlags, kGotFlags, kFields
};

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

// Empty, or two hex digits. False for anything else.
bool ParseOptionalFlags(std::string_view text, std::optional<std::uint8_t>& flags) {
  if (text.empty()) return true;
  const std::optional<std::uint32_t> value = ParseHexWord(text, 2);
  if (value) flags = static_cast<std::uint8_t>(*value);
  return value.has_value();
}

// One row into `result`, with `field_count` fields; the message of what is wrong, or nothing.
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
  if (!number) return "case number '" + f[kCase] + "' is not a number";
  result.number = *number;
  result.port = f[kPort];
  const std::optional<std::uint32_t> a = ParseHexWord(f[kA]);
  const std::optional<std::uint32_t> b = ParseHexWord(f[kB]);
  if (!a) return "operand a '" + f[kA] + "' is not 8 hex digits";
  if (!b) return "operand b '" + f[kB] + "' is not 8 hex digits";
  if (f[kOp].size() != 1 || !IsCaseOperator(f[kOp][0])) {
    return "operator '" + f[kOp] + "' is none of + - * /";
  }
  result.test_case = {*a, f[kOp][0], *b};
  if (!ParseOptionalPattern(f[kExpected], result.expected)) {
    return "expected '" + f[kExpected] + "' is neither empty nor 8 hex digits";
  }
  if (!ParseOptionalPattern(f[kGot], result.got)) {
    return "got '" + f[kGot] + "' is neither empty nor 8 hex digits";
  }
  const std::optional<Verdict> verdict = ParseVerdictName(f[kVerdict]);
  if (!verdict) return "verdict '" + f[kVerdict] + "' is unknown";
  result.verdict = *verdict;
  if (!f[kUlps].empty()) {
    result.ulps = ParseNumber<std::int64_t>(f[kUlps]);
    if (!result.ulps) return "ulps '" + f[kUlps] + "' is not a whole number";
  }
  result.answer = f[kAnswer];
  if (field_count == kFieldsWithoutFlags) return std::nullopt;
  const std::optional<Rounding> rounding = ParseRounding(f[kRounding]);
  if (!rounding) return "rounding '" + f[kRounding] + "' is unknown";
  result.rounding = *rounding;
  if (!ParseOptionalFlags(f[kExpectedFlags], result.expected_flags)) {
    return "expected_flags '" + f[kExpectedFlags] + "' is neither empty nor 2 hex digits";
  }
  if (!ParseOptionalFlags(f[kGotFlags], result.got_flags)) {
    return "got_flags '" + f[kGotFlags] + "' is neither empty nor 2 hex digits";
  }
  return std::nullopt;
}

}  // namespace

bool IsReport(std::string_view text) {
  for (const std::string_view line : SplitLines(text)) {
    if (!IsBlankOrComment(line)) return line == kReportHeader || line == kReportHeaderWithoutFlags;
  }
  return false;
}

ReportReadResult ReadReport(std::string_view text) {
  ReportReadResult read;
  bool header_seen = false;
  std::size_t field_count = kFields;
  std::uint64_t line_number = 0;
  for (const std::string_view line : SplitLines(text)) {
    ++line_number;
    if (!header_seen) {
      if (line.starts_with('#')) {
        std::string_view comment = line.substr(1);
        if (comment.starts_with(' ')) comment.remove_prefix(1);
        read.report.comments.emplace_back(comment);
      } else if (line == kReportHeader || line == kReportHeaderWithoutFlags) {
        header_seen = true;
        if (line == kReportHeaderWithoutFlags) field_count = kFieldsWithoutFlags;
      } else if (!IsBlankOrComment(line)) {
        read.error = ReadError{line_number, "the report's header line is missing"};
        return read;
      }
      continue;
    }
    if (line.empty()) continue;
    CaseResult result;
    if (std::optional<std::string> message = ReadRow(line, field_count, result)) {
      read.error = ReadError{line_number, std::move(*message)};
      return read;
    }
    read.report.results.push_back(std::move(result));
    read.report.lines.push_back(line_number);
  }
  if (!header_seen) read.error = ReadError{line_number, "the report's header line is missing"};
  return read;
}

}  // namespace fpw
