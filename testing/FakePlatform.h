#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keys/KeystrokePlatform.h"

namespace fpw::testing {

// One call made on the fake platform, stamped with the virtual time at which it was made.
struct PlatformCall {
  enum class Kind {
    kActivate,       // text: the title, or "again" for ActivateAgain
    kSendKeys,       // text: the key sequence; delivery: what became of it
    kKeepFocusAway,  // hold: on or off
    kSleep,          // milliseconds: the pause
    kPumpEvents,
    kClosePopups,
    kBeep,
    kReport,  // failure: the reason reported; text: the key it names, if any
    kNote,    // text: what a fake window did, such as "generate"
  };
  Kind kind;
  int at_ms = 0;
  std::u16string text;
  int milliseconds = 0;
  KeyDelivery delivery = KeyDelivery::kDelivered;
  bool hold = false;
  TypingFailure failure = TypingFailure::kKeysNotDelivered;
};

// A key sequence as sent, with its virtual time.
struct TimedKeys {
  int at_ms = 0;
  std::u16string sequence;
  friend bool operator==(const TimedKeys&, const TimedKeys&) = default;
};

// Shows a failed comparison as `500 ms: "{+}"`.
inline void PrintTo(const TimedKeys& keys, std::ostream* os) {
  *os << keys.at_ms << " ms: \"";
  for (char16_t unit : keys.sequence) {
    if (unit < 0x80) {
      *os << static_cast<char>(unit);
    } else {
      *os << "\\u" << std::hex << static_cast<int>(unit) << std::dec;
    }
  }
  *os << '"';
}

// A desktop on a virtual clock: Sleep advances the clock, every call is recorded, clicks
// can be scheduled for the event pump, and what activation and key sending answer can be
// scripted. By default everything succeeds: every key reaches the terminal.
class FakePlatform final : public KeystrokePlatform {
 public:
  using Kind = PlatformCall::Kind;

  // Runs `click` in the first PumpEvents at or after `at_ms`; clicks due in the same pump
  // run in the order they were scheduled.
  void ScheduleClick(int at_ms, std::function<void()> click) {
    scheduled_.push_back({at_ms, std::move(click)});
  }
  // The result of the n-th activation (ActivateWindow or ActivateAgain), counted from 0.
  void ScriptActivation(std::function<Activation(int n)> result) {
    activation_ = std::move(result);
  }
  // What becomes of the n-th SendKeys, counted from 0.
  void ScriptSendKeys(std::function<KeyDelivery(int n)> result) { send_keys_ = std::move(result); }

  // Whether the terminal holds a line without its Enter, as an earlier run left it.
  void SetLineLeftOpen(bool open) { line_left_open_ = open ? OpenLine::kOpen : OpenLine::kNone; }
  void SetLineLeftOpen(OpenLine open) { line_left_open_ = open; }
  // Whether the note of an open line can be written.
  void SetNoteWritable(bool writable) { note_writable_ = writable; }
  // The key that another program has a hotkey on, for every FindHotkey whose keys
  // contain `sequence`.
  void SetHotkey(std::u16string sequence, std::string key) {
    hotkey_sequence_ = std::move(sequence);
    hotkey_key_ = std::move(key);
  }
  // The `line_open` of each EndTyping so far.
  const std::vector<bool>& EndedTyping() const { return ended_typing_; }

  // Puts an event of the window into the timeline.
  void Note(std::u16string what) { Record(Kind::kNote, std::move(what)); }

  int Now() const { return now_ms_; }
  const std::vector<PlatformCall>& Calls() const { return calls_; }
  int Count(Kind kind) const {
    int count = 0;
    for (const PlatformCall& call : calls_) count += call.kind == kind ? 1 : 0;
    return count;
  }
  std::vector<PlatformCall> CallsOf(Kind kind) const {
    std::vector<PlatformCall> found;
    for (const PlatformCall& call : calls_) {
      if (call.kind == kind) found.push_back(call);
    }
    return found;
  }
  // The key sequences that reached the terminal.
  std::vector<TimedKeys> Keys() const {
    std::vector<TimedKeys> keys;
    for (const PlatformCall& call : CallsOf(Kind::kSendKeys)) {
      if (call.delivery == KeyDelivery::kDelivered) keys.push_back({call.at_ms, call.text});
    }
    return keys;
  }
  std::vector<std::u16string> Sequences() const {
    std::vector<std::u16string> sequences;
    for (const TimedKeys& keys : Keys()) sequences.push_back(keys.sequence);
    return sequences;
  }
  std::vector<TypingFailure> Failures() const {
    std::vector<TypingFailure> failures;
    for (const PlatformCall& call : CallsOf(Kind::kReport)) failures.push_back(call.failure);
    return failures;
  }
  std::vector<int> TimesOf(Kind kind) const {
    std::vector<int> times;
    for (const PlatformCall& call : CallsOf(kind)) times.push_back(call.at_ms);
    return times;
  }

  Activation ActivateWindow(std::string_view title) override {
    Record(Kind::kActivate, std::u16string(title.begin(), title.end()));
    return activation_(activations_++);
  }
  Activation ActivateAgain() override {
    Record(Kind::kActivate, u"again");
    return activation_(activations_++);
  }
  KeyDelivery SendKeys(std::u16string_view sequence) override {
    const KeyDelivery delivery = send_keys_(sends_++);
    Record(Kind::kSendKeys, std::u16string(sequence));
    calls_.back().delivery = delivery;
    return delivery;
  }
  OpenLine LineLeftOpen() override { return line_left_open_; }
  bool NoteLineOpen(bool open) override {
    line_left_open_ = open ? OpenLine::kOpen : OpenLine::kNone;
    return note_writable_ || !open;
  }
  std::string FindHotkey(std::u16string_view keys) override {
    const bool found =
        !hotkey_sequence_.empty() && keys.find(hotkey_sequence_) != std::u16string_view::npos;
    return found ? hotkey_key_ : std::string();
  }
  void EndTyping(bool line_open) override { ended_typing_.push_back(line_open); }
  void KeepFocusAway(bool hold) override {
    Record(Kind::kKeepFocusAway);
    calls_.back().hold = hold;
  }
  void Sleep(int milliseconds) override {
    Record(Kind::kSleep, {}, milliseconds);
    now_ms_ += milliseconds;
  }
  void PumpEvents() override {
    Record(Kind::kPumpEvents);
    // A click may run a command that pumps again, so each one leaves the queue first.
    for (auto due = NextDue(); due != scheduled_.end(); due = NextDue()) {
      std::function<void()> click = std::move(due->click);
      scheduled_.erase(due);
      click();
    }
  }
  void ClosePopups() override { Record(Kind::kClosePopups); }
  void Beep() override { Record(Kind::kBeep); }
  void ReportFailure(TypingFailure failure, std::string_view key) override {
    Record(Kind::kReport, std::u16string(key.begin(), key.end()));
    calls_.back().failure = failure;
  }

 private:
  struct ScheduledClick {
    int at_ms;
    std::function<void()> click;
  };

  void Record(Kind kind, std::u16string text = {}, int milliseconds = 0) {
    calls_.push_back({kind, now_ms_, std::move(text), milliseconds});
  }
  std::vector<ScheduledClick>::iterator NextDue() {
    auto due = scheduled_.begin();
    while (due != scheduled_.end() && due->at_ms > now_ms_) ++due;
    return due;
  }

  int now_ms_ = 0;
  std::vector<PlatformCall> calls_;
  std::vector<ScheduledClick> scheduled_;
  std::function<Activation(int)> activation_ = [](int) { return Activation::kActive; };
  std::function<KeyDelivery(int)> send_keys_ = [](int) { return KeyDelivery::kDelivered; };
  OpenLine line_left_open_ = OpenLine::kNone;
  bool note_writable_ = true;
  std::u16string hotkey_sequence_;
  std::string hotkey_key_;
  std::vector<bool> ended_typing_;
  int activations_ = 0;
  int sends_ = 0;
};

}  // namespace fpw::testing
