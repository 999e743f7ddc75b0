#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/OperationCase.h"

namespace fpw {

// The window's record of the last Rolling Send: the text it wrote into txtLog(0) and,
// beside each line of it, the case that cycle typed. Only the window keeps it; the
// state record knows nothing of it.
class LoggedCases {
 public:
  // A Rolling Send has cleared the log: the cases of earlier runs are dropped.
  void Clear();
  // A cycle has appended `log_line` (with its CR LF) for the 17-character `case_line`.
  void Add(std::u16string_view log_line, std::u16string_view case_line);
  // The line of the case added last was cut short: the unit did not receive that case.
  void CutLast();

  // Whether a Rolling Send has cleared the log since the window opened.
  bool Started() const { return started_; }
  // The text the run has written: its log lines, in order.
  const std::u16string& LogText() const { return log_text_; }
  // The case of each log line, nothing where a case line could not be read.
  const std::vector<std::optional<OperationCase>>& Cases() const { return cases_; }
  // Whether the line of each case was typed whole.
  const std::vector<bool>& Whole() const { return whole_; }

 private:
  bool started_ = false;
  std::u16string log_text_;
  std::vector<std::optional<OperationCase>> cases_;
  std::vector<bool> whole_;
};

}  // namespace fpw
