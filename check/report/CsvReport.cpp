#include "check/report/CsvReport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/HexWord.h"
#include "core/Verdict.h"

namespace fpw {
namespace {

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

}  // namespace

std::string UlpsCell(const CaseResult& result) {
  if (!result.ulps) return "";
  if (*result.ulps == 0 && result.verdict == Verdict::kFail) return "sign";
  return std::to_string(*result.ulps);
}

std::string CsvRow(const CaseResult& result) {
  std::string row = std::to_string(result.number);
  row += ',';
  AppendField(row, result.port);
  row += ',';
  row += FormatHexWord(result.test_case.a);
  row += ',';
  row += result.test_case.op;
  row += ',';
  row += FormatHexWord(result.test_case.b);
  row += ',';
  if (result.expected) row += FormatHexWord(*result.expected);
  row += ',';
  if (result.got) row += FormatHexWord(*result.got);
  row += ',';
  row += VerdictName(result.verdict);
  row += ',';
  if (result.ulps) row += UlpsCell(result);
  row += ',';
  row += std::to_string(result.tries);
  row += ',';
  AppendQuoted(row, result.answer);
  row += ',';
  row += RoundingName(result.rounding);
  for (const auto& flags : {result.expected_flags, result.got_flags}) {
    row += ',';
    if (flags) {
      char digits[3];
      std::snprintf(digits, sizeof digits, "%02X", *flags);
      row += digits;
    }
  }
  return row;
}

CsvReport::~CsvReport() {
  std::string ignored;
  Close(ignored);
}

bool CsvReport::Open(const std::string& path, const std::string& comment, std::string& error) {
  if (path == "-") {
    file_ = stdout;
  } else {
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) {
      error = std::strerror(errno);
      return false;
    }
    owned_ = true;
  }
  const std::string head = "# " + comment + "\n" + std::string(kReportHeader) + "\n";
  if (std::fputs(head.c_str(), file_) < 0 || std::fflush(file_) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

bool CsvReport::Write(const CaseResult& result) {
  if (file_ == nullptr) return true;
  std::string row = CsvRow(result);
  row += '\n';
  if (std::fwrite(row.data(), 1, row.size(), file_) != row.size() || std::fflush(file_) != 0) {
    if (!failed_) error_ = std::strerror(errno);
    failed_ = true;
  }
  return !failed_;
}

bool CsvReport::Close(std::string& error) {
  if (file_ == nullptr) return true;
  bool ok = !failed_ && std::fflush(file_) == 0;
  if (owned_) ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok) error = error_.empty() ? std::strerror(errno) : error_;
  return ok;
}

}  // namespace fpw
