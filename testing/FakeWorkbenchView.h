#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "keys/WorkbenchView.h"
#include "testing/FakePlatform.h"

namespace fpw::testing {

// What one click of Generate leaves in the window.
struct GeneratedCase {
  std::u16string line;  // txtString
  std::int16_t op_code = 0;
  std::u16string result;  // txtResult
};

// The n-th case (from 1) that the fake window generates unless told otherwise: n in
// eight hex digits, the operators in turn, 3F800000; its result is n in decimal.
// Case 1 is "00000001+3F800000" with result "1", case 2 "00000002-3F800000" with "2".
inline GeneratedCase CountedCase(int n) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  static constexpr std::array<char16_t, 4> kSymbols = {u'+', u'-', u'*', u'/'};
  std::u16string line(8, u'0');
  for (int i = 7, rest = n; i >= 0; --i, rest /= 16) line[i] = kDigits[rest % 16];
  const int op = (n - 1) % 4;
  line += kSymbols[op];
  line += u"3F800000";
  const std::string decimal = std::to_string(n);
  return {line, static_cast<std::int16_t>(op), std::u16string(decimal.begin(), decimal.end())};
}

// The window's boxes as plain strings. Generate and Calculate count their clicks and,
// given a platform, put a note ("generate", "calculate") into its timeline.
class FakeWorkbenchView final : public WorkbenchView {
 public:
  explicit FakeWorkbenchView(FakePlatform* timeline = nullptr) : timeline_(timeline) {
    boxes_.emplace(Box::kRollNum, u"5");
  }

  // Generate hands out these cases in turn, then counted ones.
  void SetCases(std::vector<GeneratedCase> cases) { cases_ = std::move(cases); }
  // Chooses the entry of cboOp at `index` (0 "+", 1 "-", 2 "*", 3 "/", -1 none).
  void SelectOperator(int index) { operator_index_ = index; }

  // What Rolling Send reported of its log, in order: "clear", or the log line and the
  // case line of a cycle.
  const std::vector<std::pair<std::u16string, std::u16string>>& LogReports() const {
    return log_reports_;
  }

  // The failures the window was asked to show, in order.
  const std::vector<TypingFailure>& FailuresShown() const { return failures_shown_; }

  int GenerateClicks() const { return generate_clicks_; }
  int CalculateClicks() const { return calculate_clicks_; }

  std::u16string Text(Box box) const override {
    const auto found = boxes_.find(box);
    return found == boxes_.end() ? std::u16string() : found->second;
  }
  void SetText(Box box, const std::u16string& text) override { boxes_[box] = text; }
  void AppendText(Box box, const std::u16string& text) override { boxes_[box] += text; }

  int OperatorIndex() const override { return operator_index_; }
  std::u16string OperatorEntryText() const override {
    static constexpr std::array<const char16_t*, 4> kEntries = {u"+", u"-", u"*", u"/"};
    return operator_index_ < 0 ? u"" : kEntries[operator_index_];
  }

  void ClickGenerate() override {
    const int n = ++generate_clicks_;
    const GeneratedCase generated =
        n <= static_cast<int>(cases_.size()) ? cases_[n - 1] : CountedCase(n);
    boxes_[Box::kString] = generated.line;
    boxes_[Box::kResult] = generated.result;
    op_code_ = generated.op_code;
    if (timeline_ != nullptr) timeline_->Note(u"generate");
  }
  void ClickCalculate() override {
    ++calculate_clicks_;
    op_code_ = static_cast<std::int16_t>(operator_index_);
    if (timeline_ != nullptr) timeline_->Note(u"calculate");
  }

  void LogCleared() override { log_reports_.emplace_back(u"clear", u""); }
  void CycleLogged(const std::u16string& log_line, const std::u16string& case_line) override {
    log_reports_.emplace_back(log_line, case_line);
  }
  void CycleCut() override { log_reports_.emplace_back(u"cut", u""); }

  void ShowFailure(TypingFailure failure, std::string_view) override {
    failures_shown_.push_back(failure);
  }

  std::int16_t OpCode() const override { return op_code_; }
  bool StopRequested() const override { return stop_requested_; }
  void SetStopRequested(bool requested) override { stop_requested_ = requested; }

 private:
  FakePlatform* timeline_;
  std::map<Box, std::u16string> boxes_;
  std::vector<GeneratedCase> cases_;
  std::vector<std::pair<std::u16string, std::u16string>> log_reports_;
  std::vector<TypingFailure> failures_shown_;
  int operator_index_ = 0;
  std::int16_t op_code_ = 0;
  bool stop_requested_ = false;
  int generate_clicks_ = 0;
  int calculate_clicks_ = 0;
};

}  // namespace fpw::testing
