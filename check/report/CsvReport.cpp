/*
 * Turns check results into CSV rows and writes them to a plain file, a gzip file or standard
 * output. A report is begun by one of the opening methods, which leave a stream in file_; rows
 * then gather in unwritten_ and reach that stream in batches. A write error is remembered in
 * failed_ and error_, so a caller can learn of it on a later row or at Close. A report opened
 * through OpenWhole goes to a temporary file, which takes the report's place only when Close
 * succeeds.
 */
#include "check/report/CsvReport.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "check/report/ReportFile.h"
#include "core/model/HexWord.h"
#include "core/model/ResultText.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"
#include "text/LineSplitter.h"
#include "text/PrintableText.h"
#include "text/TextLines.h"

namespace fpw {
namespace {

// A quote inside the text is doubled, so a"b is written as "a""b".
void AppendQuoted(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// A field quoted only when it needs to be.
void AppendField(std::string& out, const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    out += text;
  } else {
    AppendQuoted(out, text);
  }
}

// The offset just past the file's last line end (0 without one).
std::optional<long> EndOfLastLine(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
  long end = std::ftell(file);
  char chunk[4096];
  while (end > 0) {
    const long start = std::max(0L, end - static_cast<long>(sizeof chunk));
    const auto size = static_cast<std::size_t>(end - start);
    if (std::fseek(file, start, SEEK_SET) != 0 || std::fread(chunk, 1, size, file) != size) {
      return std::nullopt;
    }
    for (std::size_t i = size; i > 0; --i) {
      if (chunk[i - 1] == '\n') return start + static_cast<long>(i);
    }
    end = start;
  }
  return 0;
}

// The longest row: the port's name and the source's path (at most PATH_MAX), each quoted
// with every byte doubled at worst, the unit's answer (at most a line of LineSplitter's)
// with every byte written as four, and the fixed cells.
constexpr std::size_t kMaxPathBytes = 4096;
constexpr std::size_t kMaxFixedCellsBytes = 512;
static_assert(2 * kMaxPortBytes + 2 * kMaxPathBytes + 4 * LineSplitter::kMaxLineLength +
                      kMaxFixedCellsBytes <=
                  kMaxFileLineBytes,
              "a report's row must stay within what its readers take");

}  // namespace

// A failed case whose distance is 0 gives "sign", since a plain 0 would look like a match.
std::string UlpsCell(const CaseResult& result) {
  if (!result.ulps) return "";
  if (*result.ulps == 0 && result.verdict == Verdict::kFail) return "sign";
  return std::to_string(*result.ulps);
}

std::string CsvRow(const CaseResult& result) {
  std::string row;
  row.reserve(160);  // a whole row, without growing on the way
  row += std::to_string(result.number);
  row += ',';
  AppendField(row, EscapeBytes(result.port));
  row += ',';
  const Operation operation = result.test_case.operation;
  const int operand_count = InfoOf(operation).operand_count;
  row += FormatHexWord(result.test_case.operands[0]);
  row += ',';
  row += OperationLabel(operation);
  // Operand 0 stands before the operation and the other two after it. Operands the operation
  // doesn't take still get an empty cell, so later columns keep their places.
  for (int i = 1; i < 3; ++i) {
    row += ',';
    if (i < operand_count) row += FormatHexWord(result.test_case.operands[i]);
  }
  row += ',';
  if (result.expected) row += FormatResult(operation, *result.expected);
  row += ',';
  if (result.got) row += FormatResult(operation, *result.got);
  row += ',';
  row += VerdictName(result.verdict);
  row += ',';
  if (result.ulps) row += UlpsCell(result);
  row += ',';
  row += std::to_string(result.tries);
  row += ',';
  AppendQuoted(row, EscapeBytes(result.answer));
  row += ',';
  row += RoundingName(result.rounding);
  for (const auto& flags : {result.expected_flags, result.got_flags}) {
    row += ',';
    if (flags) {
      // Two hex digits and the terminating null: flags of 5 become "05". Absent flags leave the
      // cell empty, which keeps them apart from "00".
      char digits[3];
      std::snprintf(digits, sizeof digits, "%02X", *flags);
      row += digits;
    }
  }
  row += ',';
  AppendQuoted(row, EscapeBytes(result.source));
  return row;
}

CsvReport::~CsvReport() {
  std::string ignored;
  Close(ignored);
}

bool CsvReport::Open(const std::string& path, std::string& error) {
  if (path == "-") {
    file_ = stdout;
  } else {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
      error = std::strerror(errno);
      return false;
    }
    file_ = OpenWriteStream(fd, IsGzipPath(path), error);
    if (file_ == nullptr) return false;
    owned_ = true;
  }
  // The header bypasses unwritten_ and is flushed at once, so it precedes the rows and an
  // unwritable target shows up here.
  return WriteHeader(error);
}

bool CsvReport::WriteHeader(std::string& error) {
  const std::string head = std::string(kReportHeader) + "\n";
  if (std::fputs(head.c_str(), file_) < 0 || std::fflush(file_) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

bool CsvReport::OpenWhole(const std::string& path, std::string& error) {
  whole_.emplace();
  if (!whole_->Open(path, error)) {
    whole_.reset();
    return false;
  }
  // A stream of its own over the temporary file, closed before the file is renamed.
  const int fd = path == "-" ? STDOUT_FILENO : dup(whole_->fd());
  // The stream gets a duplicate descriptor, so closing it leaves the one held by whole_ open for
  // the commit.
  file_ = fd < 0 ? nullptr : OpenWriteStream(fd, IsGzipPath(path), error);
  if (file_ == nullptr) {
    if (fd < 0) error = std::strerror(errno);
    whole_.reset();
    return false;
  }
  owned_ = true;
  return WriteHeader(error);
}

// Once failed_ is set, Flush writes nothing more, and error_ keeps the reason until Close reports
// it.
bool CsvReport::WriteOut(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
      std::fflush(file_) != 0) {
    error_ = std::strerror(errno);
    failed_ = true;
  }
  return !failed_;
}

bool CsvReport::OpenToAppend(const std::string& path, std::string& error) {
  if (IsGzipPath(path)) return OpenGzipToAppend(path, error);
  // "r+b" needs an existing file and doesn't truncate it, so the earlier rows survive.
  file_ = std::fopen(path.c_str(), "r+b");
  if (file_ == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  owned_ = true;
  const std::optional<long> end = EndOfLastLine(file_);
  if (!end) {
    error = std::strerror(errno);
    return false;
  }
  std::error_code resize_error;
  // Cuts off a last row that was left without its line end, so that the next row starts on a fresh
  // line.
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(*end), resize_error);
  if (resize_error) {
    error = resize_error.message();
    return false;
  }
  // The scan left the position inside the file, and a stream that has been read must be
  // repositioned before it is written.
  if (std::fseek(file_, 0, SEEK_END) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

bool CsvReport::OpenGzipToAppend(const std::string& path, std::string& error) {
  // Step 1: the whole lines, compressed afresh into a file that replaces the report: a
  // gzip file cut short cannot be cut back to its last whole row in place.
  std::optional<LineReader> lines = OpenTextLines(path, error);
  if (!lines) return false;
  if (!OpenWhole(path, error)) return false;
  std::string_view line;
  bool header = true;
  // A last line without its line end stops the loop and is not copied.
  while (lines->Next(line) && lines->line_ended()) {
    if (header) {
      header = false;  // OpenWhole wrote it
      continue;
    }
    unwritten_.append(line);
    unwritten_ += '\n';
    if (unwritten_.size() >= kMaxUnwritten && !Flush()) break;
  }
  if (lines->error()) {
    error = *lines->error();
    return false;
  }
  // Close must come before the reopening below: it commits the new file under this path, and the
  // append has to go to that one.
  if (!Close(error)) return false;
  // Step 2: the rows of this run go after them, in a gzip member of their own.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  failed_ = false;
  file_ = OpenWriteStream(fd, true, error);
  owned_ = file_ != nullptr;
  return file_ != nullptr;
}

bool CsvReport::Write(const CaseResult& result) {
  // Without an open report, writing does nothing and counts as success.
  if (file_ == nullptr) return true;
  return WriteRow(CsvRow(result) + '\n');
}

bool CsvReport::WriteRow(std::string_view row) {
  if (file_ == nullptr) return true;
  unwritten_ += row;
  // True may mean only that the row is buffered; its bytes can still fail at a later flush.
  if (unwritten_.size() >= kMaxUnwritten) Flush();
  return !failed_;
}

bool CsvReport::Flush() {
  if (file_ == nullptr || unwritten_.empty() || failed_) return !failed_;
  WriteOut(unwritten_);
  unwritten_.clear();
  return !failed_;
}

// Safe to call again, as the destructor does: with file_ null it returns true at once.
bool CsvReport::Close(std::string& error) {
  if (file_ == nullptr) return true;
  bool ok = Flush() && std::fflush(file_) == 0;
  // fclose stands before "&& ok" so the stream is closed even after a failed flush. Standard
  // output opened by Open is not owned and stays open.
  if (owned_) ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  owned_ = false;
  // The saved error_ comes first, because errno may have changed since the write that failed.
  if (!ok) error = error_.empty() ? std::strerror(errno) : error_;
  if (whole_) {
    // The commit waits for the stream to be closed, so the last buffered bytes are in the
    // temporary file. After a failure it is skipped.
    ok = ok && whole_->Commit(error);
    whole_.reset();
  }
  return ok;
}

}  // namespace fpw
