#include "keys/KeystrokeDriver.h"

#include <cstdint>
#include <optional>

#include "core/window/Characters.h"
#include "core/window/Operators.h"

namespace fpw {
namespace {

constexpr std::size_t kLineLength = 17;    // eight hex digits, the operator, eight hex digits
constexpr std::size_t kOperandLength = 8;  // hex digits of one operand

// A character of a generated line or of the operator list types itself, except "+",
// which the key syntax spells "{+}".
std::u16string_view ByPlusRule(std::u16string_view character) {
  return character == u"+" ? std::u16string_view(kPlusKeys) : character;
}

// The key sequence that types one character as itself, also where it is joined to other
// sequences: "{" -> "{{}"; "" -> "".
std::u16string Literally(std::u16string_view character) {
  return character.empty() ? std::u16string() : u"{" + std::u16string(character) + u"}";
}

bool IsBlank(char16_t unit) { return unit == u' ' || unit == u'\t'; }

// The cycle count: a whole number from -32768 to 32767 with an optional sign, blanks
// around it allowed. " 7 " -> 7, "-3" -> -3; "", "abc", "1.5", "40000" -> nullopt.
std::optional<std::int16_t> ParseCycleCount(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int magnitude = 0;
  for (char16_t unit : text) {
    if (unit < u'0' || unit > u'9') return std::nullopt;
    magnitude = magnitude * 10 + (unit - u'0');
    if (magnitude > 32768) return std::nullopt;
  }
  const int value = negative ? -magnitude : magnitude;
  if (value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The failure behind a key sequence that was not sent.
TypingFailure FailureOf(KeyDelivery delivery) {
  switch (delivery) {
    case KeyDelivery::kFocusInThisProgram:
      return TypingFailure::kReactivationFailed;
    case KeyDelivery::kFocusElsewhere:
      return TypingFailure::kFocusElsewhere;
    case KeyDelivery::kKeyboardGrabbed:
      return TypingFailure::kKeyboardGrabbed;
    case KeyDelivery::kTitleChanged:
      return TypingFailure::kTitleChanged;
    case KeyDelivery::kTerminalClosed:
      return TypingFailure::kTerminalClosed;
    case KeyDelivery::kModifiersHeld:
      return TypingFailure::kModifiersHeld;
    case KeyDelivery::kHotkeyTaken:
      return TypingFailure::kHotkeyTakenMidLine;
    case KeyDelivery::kOnOtherDesktop:
      return TypingFailure::kTerminalLeftDesktop;
    case KeyDelivery::kMinimised:
      return TypingFailure::kTerminalMinimised;
    case KeyDelivery::kModalDialogFocused:
      return TypingFailure::kModalDialogTookFocus;
    case KeyDelivery::kFocusLost:
      return TypingFailure::kTerminalLostFocus;
    case KeyDelivery::kDelivered:
    case KeyDelivery::kFailed:
      break;
  }
  return TypingFailure::kKeysNotDelivered;
}

// The failure behind an activation that did not make the terminal active.
TypingFailure FailureOf(Activation activation) {
  switch (activation) {
    case Activation::kNoWindow:
      return TypingFailure::kNoTerminalWindow;
    case Activation::kOnOtherDesktop:
      return TypingFailure::kTerminalOnOtherDesktop;
    case Activation::kBehindModalDialog:
      return TypingFailure::kTerminalBehindModalDialog;
    case Activation::kRefusesFocus:
      return TypingFailure::kTerminalRefusesFocus;
    case Activation::kClosed:
      return TypingFailure::kTerminalClosed;
    case Activation::kRenamed:
      return TypingFailure::kTitleChanged;
    case Activation::kMarkedByOther:
      return TypingFailure::kMarkedByOtherWorkbench;
    case Activation::kActive:
      break;
  }
  return TypingFailure::kReactivationFailed;
}

// The failure behind a repeated activation that did not make the terminal active again,
// mid-line.
TypingFailure ReasonToStopAfter(Activation activation) {
  switch (activation) {
    case Activation::kClosed:
    case Activation::kRenamed:
      return FailureOf(activation);
    case Activation::kOnOtherDesktop:
      return TypingFailure::kTerminalLeftDesktop;
    case Activation::kBehindModalDialog:
      return TypingFailure::kModalDialogTookFocus;
    default:
      return TypingFailure::kReactivationFailed;
  }
}

}  // namespace

// One typing command from its click to its end: the driver counts as typing, and once
// the terminal is active this program's windows keep the focus away from themselves.
class KeystrokeDriver::Session {
 public:
  explicit Session(KeystrokeDriver& driver) : driver_(driver) { driver_.typing_ = true; }
  ~Session() {
    if (driver_.terminal_chosen_) driver_.platform_.EndTyping(driver_.line_open_);
    driver_.terminal_chosen_ = false;
    if (driver_.focus_kept_away_) driver_.platform_.KeepFocusAway(false);
    driver_.focus_kept_away_ = false;
    driver_.typing_ = false;
    driver_.closing_ = false;
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

 private:
  KeystrokeDriver& driver_;
};

KeystrokeDriver::KeystrokeDriver(WorkbenchView& view, KeystrokePlatform& platform)
    : view_(view), platform_(platform) {}

void KeystrokeDriver::ClickSendKeysGenerate() {
  if (typing_) return Fail(TypingFailure::kAlreadyTyping);
  const Session session(*this);
  view_.ClickGenerate();
  const std::u16string line = view_.Text(Box::kString);
  if (!StartTyping(LineKeys(line), TypingFailure::kHotkeyTaken)) return;
  TypeLine(line);
}

void KeystrokeDriver::ClickSendKeysCalculate() {
  if (typing_) return Fail(TypingFailure::kAlreadyTyping);
  const Session session(*this);
  view_.ClickCalculate();
  // With no entry chosen there is no expected result for the case, so nothing is typed.
  if (view_.OperatorIndex() < 0) return Fail(TypingFailure::kNoOperator);
  const std::u16string param0 = view_.Text(Box::kParam0);
  const std::u16string param1 = view_.Text(Box::kParam1);
  std::u16string keys;
  for (std::size_t i = 0; i < kOperandLength; ++i) keys += Literally(CharacterAt(param0, i));
  keys += ByPlusRule(view_.OperatorEntryText());
  for (std::size_t i = 0; i < kOperandLength; ++i) keys += Literally(CharacterAt(param1, i));
  if (!StartTyping(keys + kEnterKeys, TypingFailure::kHotkeyTaken)) return;
  for (std::size_t i = 0; i < kOperandLength; ++i) {
    if (!TypeCharacter(CharacterAt(param0, i), /*plus_rule=*/false)) return;
  }
  if (!TypeCharacter(view_.OperatorEntryText(), /*plus_rule=*/true)) return;
  for (std::size_t i = 0; i < kOperandLength; ++i) {
    if (!TypeCharacter(CharacterAt(param1, i), /*plus_rule=*/false)) return;
  }
  Type(kEnterKeys);
}

void KeystrokeDriver::ClickSendKeysRolling() {
  if (typing_) return Fail(TypingFailure::kAlreadyTyping);
  const Session session(*this);
  // Step 1: read the count once; a count that is no 16-bit number changes nothing.
  const std::optional<std::int16_t> cycles = ParseCycleCount(view_.Text(Box::kRollNum));
  if (!cycles) return Fail(TypingFailure::kBadCycleCount);
  view_.SetStopRequested(false);

  // Step 2: activate before clearing the log, so that a start that fails keeps it.
  if (!StartTyping(kEnterKeys, TypingFailure::kHotkeyTaken)) return;
  view_.SetText(Box::kLog0, u"");
  view_.LogCleared();

  // Step 3: the cycles. Stop is handled in the event pump after a keystroke and ends
  // the line being typed with Enter; a cycle that started has its log line, and types
  // the case it logged even if a Generate runs in its event pump.
  for (int k = 0; k < *cycles && !view_.StopRequested(); ++k) {
    view_.ClickGenerate();
    const std::u16string line = view_.Text(Box::kString);
    const std::u16string log_line =
        Widen(OperatorSymbol(view_.OpCode())) + u": " + view_.Text(Box::kResult) + u"\r\n";
    if (!NoHotkeyOn(LineKeys(line),
                    k == 0 ? TypingFailure::kHotkeyTaken : TypingFailure::kHotkeyTakenMidLine)) {
      return;
    }
    std::size_t typed = 0;
    for (; typed < kLineLength && !view_.StopRequested(); ++typed) {
      if (!Type(ByPlusRule(CharacterAt(line, typed)))) {
        if (typed > 0) view_.CycleCut();
        return;
      }
      // The line is logged once its first character has gone out, before any event can
      // be handled: a case that never reached the terminal leaves no line to pair with.
      if (typed == 0) {
        view_.AppendText(Box::kLog0, log_line);
        view_.CycleLogged(log_line, line);
      }
      platform_.Sleep(kPauseAfterKeystrokeMs);
      platform_.PumpEvents();
    }
    if (typed < kLineLength) view_.CycleCut();
    if (!Type(kEnterKeys)) return;
    platform_.Sleep(kPauseAfterCycleMs);
  }
  if (closing_) Fail(TypingFailure::kWorkbenchClosed);
}

void KeystrokeDriver::ClickStop() { view_.SetStopRequested(true); }

void KeystrokeDriver::EndForClose() {
  if (!typing_) return;
  closing_ = true;
  view_.SetStopRequested(true);
}

void KeystrokeDriver::Fail(TypingFailure failure, std::string_view key) {
  platform_.Beep();
  Warn(failure, key);
}

void KeystrokeDriver::Warn(TypingFailure failure, std::string_view key) {
  platform_.ReportFailure(failure, key);
  view_.ShowFailure(failure, key);
}

bool KeystrokeDriver::NoHotkeyOn(std::u16string_view keys, TypingFailure failure) {
  const std::string key = platform_.FindHotkey(keys);
  if (key.empty()) return true;
  Fail(failure, key);
  return false;
}

bool KeystrokeDriver::StartTyping(std::u16string_view keys, TypingFailure hotkey_failure) {
  // Every line ends with Enter, so these keys cover the Enter of a line left open too.
  if (!NoHotkeyOn(keys, hotkey_failure)) return false;
  terminal_chosen_ = true;
  if (const Activation activation = platform_.ActivateWindow(kTerminalWindowTitle);
      activation != Activation::kActive) {
    Fail(FailureOf(activation));
    return false;
  }
  platform_.KeepFocusAway(true);
  focus_kept_away_ = true;
  platform_.Sleep(kPauseAfterActivationMs);
  switch (platform_.LineLeftOpen()) {
    case OpenLine::kNone:
      line_open_ = false;
      break;
    case OpenLine::kTooOld:
      // Told, not acted on: the note goes, so that the next command types as usual.
      line_open_ = false;
      platform_.NoteLineOpen(false);
      Fail(TypingFailure::kOpenLineTooOld);
      return false;
    case OpenLine::kOpen:
      line_open_ = true;
      if (!Type(kEnterKeys)) return false;
      platform_.Sleep(kPauseAfterKeystrokeMs);
      break;
  }
  return true;
}

bool KeystrokeDriver::Type(std::u16string_view sequence) {
  // An open popup of this program would take the keys. A click into this program before
  // its windows kept the focus away may have taken it; the terminal is activated again.
  platform_.ClosePopups();
  KeyDelivery delivery = platform_.SendKeys(sequence);
  if (delivery == KeyDelivery::kFocusInThisProgram) {
    // Only the window the command started with: the title may have passed to another.
    if (const Activation activation = platform_.ActivateAgain();
        activation != Activation::kActive) {
      Fail(ReasonToStopAfter(activation));
      return false;
    }
    delivery = platform_.SendKeys(sequence);
  }
  if (delivery == KeyDelivery::kHotkeyTaken) {
    Fail(FailureOf(delivery), platform_.FindHotkey(sequence));
    return false;
  }
  if (delivery != KeyDelivery::kDelivered) {
    Fail(FailureOf(delivery));
    return false;
  }
  // The note changes only where a line begins or ends; one that cannot be written is
  // told once, and the typing goes on.
  const bool open = sequence == kEnterKeys ? false : line_open_ || !sequence.empty();
  if (open != line_open_ && !platform_.NoteLineOpen(open) && !note_failure_told_) {
    note_failure_told_ = true;
    Warn(TypingFailure::kNoteNotWritten);
  }
  line_open_ = open;
  return true;
}

bool KeystrokeDriver::TypeCharacter(std::u16string_view character, bool plus_rule) {
  if (!Type(plus_rule ? ByPlusRule(character) : character)) return false;
  platform_.Sleep(kPauseAfterKeystrokeMs);
  return true;
}

std::u16string KeystrokeDriver::LineKeys(const std::u16string& line) {
  std::u16string keys;
  for (std::size_t i = 0; i < kLineLength; ++i) keys += ByPlusRule(CharacterAt(line, i));
  return keys + kEnterKeys;
}

void KeystrokeDriver::TypeLine(const std::u16string& line) {
  for (std::size_t i = 0; i < kLineLength; ++i) {
    if (!TypeCharacter(CharacterAt(line, i), /*plus_rule=*/true)) return;
  }
  Type(kEnterKeys);
}

}  // namespace fpw
