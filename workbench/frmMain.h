#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "keys/KeystrokeDriver.h"
#include "keys/KeystrokePlatform.h"
#include "keys/WorkbenchView.h"
#include "workbench/state/LoggedCases.h"
#include "workbench/state/WorkbenchState.h"

class QLineEdit;
class QPushButton;

namespace fpw {

class DestroyedWindowWatch;
class LogBox;
class LogMarks;
class LongLineEdit;
class OperatorList;

// The workbench window. Every widget carries its control's name as its object name;
// a member of a control array is named with an underscore and its index from 0:
// txt_0..txt_3, txtLog_0..txtLog_2, txtParam_0 and txtParam_1. The commands run on
// the state record; the window only moves text between its boxes and them.
class frmMain final : public QWidget, public WorkbenchView {
  Q_OBJECT

 public:
  explicit frmMain(KeystrokePlatform& platform, QWidget* parent = nullptr);
  // With a fixed clock under the random generator, so that the cases repeat from run to run.
  frmMain(KeystrokePlatform& platform, RandomSource::TickSource ticks, QWidget* parent = nullptr);
  ~frmMain() override;

  std::u16string Text(Box box) const override;
  void SetText(Box box, const std::u16string& text) override;
  void AppendText(Box box, const std::u16string& text) override;
  int OperatorIndex() const override;
  std::u16string OperatorEntryText() const override;
  void ClickGenerate() override;
  void ClickCalculate() override;
  void LogCleared() override;
  void CycleLogged(const std::u16string& log_line, const std::u16string& case_line) override;
  void CycleCut() override;
  void ShowFailure(TypingFailure failure, std::string_view key) override;
  std::int16_t OpCode() const override;
  bool StopRequested() const override;
  void SetStopRequested(bool requested) override;

 protected:
  // A close while a typing command runs ends the command first; the window closes
  // once it is over.
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void PlaceControls();
  void FitLogFont();
  void ConnectButtons();
  // Runs the typing command of `button`, then the close that came in while it ran.
  void RunTyping(QPushButton* button, void (KeystrokeDriver::*command)());
  // The window was destroyed by another program: it closes as if the user closed it.
  void WindowDestroyed();
  void Load();

  void ClickTurn();
  void ClickMatch();
  void ShowCalculation(const CalculationTexts& calculation);
  QLineEdit* LineBox(Box box) const;

  WorkbenchState state_;
  KeystrokeDriver driver_;
  // The cases beside the lines of txtLog(0), which the lower Calculate marks its
  // decoded lines against.
  LoggedCases logged_cases_;
  bool close_after_typing_ = false;
  // The typing button whose command runs, innermost first: a failure is shown there.
  QPushButton* typing_button_ = nullptr;
  std::unique_ptr<DestroyedWindowWatch> destroyed_watch_;

  QLineEdit* txt_string_ = nullptr;
  QLineEdit* txt_result_ = nullptr;
  std::array<QLineEdit*, 2> txt_param_{};
  OperatorList* cbo_op_ = nullptr;
  std::array<QLineEdit*, 4> txt_{};
  std::array<LogBox*, 2> txt_log_{};
  // txtLog(2), where result lines are pasted, perhaps as one line of megabytes.
  LongLineEdit* txt_log_2_ = nullptr;
  LogMarks* answer_marks_ = nullptr;  // on txtLog(1)
  QLineEdit* txt_roll_num_ = nullptr;
  QLineEdit* txt_ops_ = nullptr;
  QLineEdit* txt_turn_ = nullptr;
  QLineEdit* txt_turn_out_ = nullptr;
  QPushButton* cmd_generate_ = nullptr;
  QPushButton* cmd_calculate_ = nullptr;
  QPushButton* cmd_send_keys_generate_ = nullptr;
  QPushButton* cmd_send_keys_rolling_ = nullptr;
  QPushButton* cmd_send_keys_calculate_ = nullptr;
  QPushButton* cmd_stop_ = nullptr;
  QPushButton* cmd_turn_ = nullptr;
  QPushButton* cmd_match_ = nullptr;
};

}  // namespace fpw
