#include "workbench/state/LoggedCases.h"

namespace fpw {
namespace {

// The case of a line as txtString holds it; nothing for a line with a character outside
// ASCII, which no case line has.
std::optional<OperationCase> ReadCaseLine(std::u16string_view line) {
  std::string ascii;
  for (char16_t unit : line) {
    if (unit > 0x7F) return std::nullopt;
    ascii += static_cast<char>(unit);
  }
  return ParseCaseLine(ascii);
}

}  // namespace

void LoggedCases::Clear() {
  started_ = true;
  log_text_.clear();
  cases_.clear();
  whole_.clear();
}

void LoggedCases::Add(std::u16string_view log_line, std::u16string_view case_line) {
  log_text_ += log_line;
  cases_.push_back(ReadCaseLine(case_line));
  whole_.push_back(true);
}

void LoggedCases::CutLast() {
  if (!whole_.empty()) whole_.back() = false;
}

}  // namespace fpw
