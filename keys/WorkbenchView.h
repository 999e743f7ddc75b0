#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "keys/TypingFailure.h"

namespace fpw {

// The boxes of the window that the keystroke driver reads or writes.
enum class Box {
  kString,   // txtString: the generated case
  kParam0,   // txtParam(0): entered operand A
  kParam1,   // txtParam(1): entered operand B
  kResult,   // txtResult: the expected result
  kRollNum,  // txtRollNum: the cycle count
  kLog0,     // txtLog(0): the Rolling Send log, line breaks as CR LF
};

// The window as the keystroke driver sees it: its boxes, the operator list, the two
// commands the driver runs, and the two fields of the state record it uses.
class WorkbenchView {
 public:
  virtual ~WorkbenchView() = default;

  // The text a box holds at this moment (multi-line boxes with CR LF line breaks).
  virtual std::u16string Text(Box box) const = 0;
  virtual void SetText(Box box, const std::u16string& text) = 0;
  // Adds `text` at the end of the box's text; a multi-line box then shows its end.
  virtual void AppendText(Box box, const std::u16string& text) = 0;

  // The selected index of cboOp (-1 when the user has typed into its field) and the
  // text of the entry at that index ("" for -1).
  virtual int OperatorIndex() const = 0;
  virtual std::u16string OperatorEntryText() const = 0;

  // The Clicks of cmdGenerate and of the upper cmdCalculate, run as they are.
  virtual void ClickGenerate() = 0;
  virtual void ClickCalculate() = 0;

  // What Rolling Send logs, for the window to keep beside txtLog(0): it has cleared the
  // log, and a cycle has appended `log_line` (with its CR LF) for the case `case_line`,
  // the 17 characters of txtString as that cycle's Generate left them.
  virtual void LogCleared() = 0;
  virtual void CycleLogged(const std::u16string& log_line, const std::u16string& case_line) = 0;
  // The line of the cycle logged last was cut short (Stop, a close, a refused key): the
  // unit never received its case, only a part of it.
  virtual void CycleCut() = 0;

  // A command could not do its work: the window shows why where the user is looking,
  // without taking the focus and without changing the text of any box; `key` as for
  // DescribeTypingFailure.
  virtual void ShowFailure(TypingFailure failure, std::string_view key) = 0;

  virtual std::int16_t OpCode() const = 0;
  virtual bool StopRequested() const = 0;
  virtual void SetStopRequested(bool requested) = 0;
};

}  // namespace fpw
