#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/CaseResult.h"
#include "text/ReadError.h"
#include "text/TextLines.h"

namespace fpw {

// The rows of a run's CSV report, read one at a time so that a report of any length
// takes the memory of one row. The header is the first line that is neither empty nor a
// '#' comment, and it says where each column stands: reports of older versions, without
// the tries, rounding, flags or source columns, read as well.
// A last row cut short by a crash (no line end, and not a whole row) is dropped, and
// cut_line() gives its line, for the reader to warn about.
//   "case,port,...,source\n1,/dev/ttyUSB0,3F800000,+,40000000,40400000,40400000,pass,0,1,
//    \"40400000\",near_even,,,\"\"" -> one result, case 1, verdict pass, ulps 0, answer "40400000"
class ReportRows {
 public:
  explicit ReportRows(LineReader& lines) : lines_(lines) {}

  // How many columns a report may have.
  static constexpr std::size_t kColumnCount = 16;

  // Whether `line` is a report's header.
  static bool IsHeader(std::string_view line);
  // For a reader whose last line was the header `header` (IsHeader).
  ReportRows(LineReader& lines, std::string_view header);

  // The next row into `result`; false at the end and on trouble (error()).
  bool Next(CaseResult& result);
  // The file line of the row Next gave last.
  std::uint64_t line() const { return lines_.line_number(); }
  const std::optional<ReadError>& error() const { return error_; }
  const std::optional<std::uint64_t>& cut_line() const { return cut_line_; }
  // The '#' lines before the header, without the '#', once the header is read.
  const std::vector<std::string>& comments() const { return comments_; }

 private:
  // Where each column stands in a row; a column the header lacks stands nowhere.
  using ColumnPlaces = std::array<std::optional<std::size_t>, kColumnCount>;

  bool ReadHeader();
  bool TakeHeader(std::string_view line);

  LineReader& lines_;
  std::optional<ColumnPlaces> places_;  // nothing until the header is read
  std::size_t field_count_ = 0;
  bool ends_quoted_ = false;  // rows end in a quoted field
  std::vector<std::string> comments_;
  std::optional<ReadError> error_;
  std::optional<std::uint64_t> cut_line_;
};

// Whether the lines are a report's: the first that is neither empty nor a comment is
// the header. Reads up to that line.
bool IsReport(LineReader& lines);
bool IsReport(std::string_view text);

// A whole report in memory, for small files and tests: its results and their file lines,
// and the '#' lines before the header (without the '#') that older reports began with.
struct ReportReadResult {
  std::vector<CaseResult> results;
  std::vector<std::uint64_t> lines;
  std::vector<std::string> comments;
  std::optional<ReadError> error;
  std::optional<std::uint64_t> cut_line;
};
ReportReadResult ReadReport(std::string_view text);

}  // namespace fpw
