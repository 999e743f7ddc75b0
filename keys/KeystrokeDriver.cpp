#include "keys/KeystrokeDriver.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "core/Operators.h"

namespace fpw {
namespace {

constexpr int kLineLength = 17;    // eight hex digits, the operator, eight hex digits
constexpr int kOperandLength = 8;  // hex digits of one operand

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The character at `index` (from 0) of `text`, "" past its end. A surrogate pair
// counts as one character, so that it goes out whole as one key sequence.
std::u16string CharacterAt(std::u16string_view text, int index) {
  std::size_t begin = 0;
  for (int i = 0; begin < text.size(); ++i) {
    std::size_t length = 1;
    if (IsHighSurrogate(text[begin]) && begin + 1 < text.size() &&
        IsLowSurrogate(text[begin + 1])) {
      length = 2;
    }
    if (i == index) return std::u16string(text.substr(begin, length));
    begin += length;
  }
  return {};
}

// A character of a generated line or of the operator list types itself, except "+",
// which the key syntax spells "{+}".
std::u16string ByPlusRule(std::u16string character) {
  return character == u"+" ? std::u16string(kPlusKeys) : character;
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

}  // namespace

KeystrokeDriver::KeystrokeDriver(WorkbenchView& view, KeystrokePlatform& platform)
    : view_(view), platform_(platform) {}

void KeystrokeDriver::ClickSendKeysGenerate() {
  view_.ClickGenerate();
  if (!StartTyping()) return;
  for (int i = 0; i < kLineLength; ++i) {
    if (!TypeCharacterOf(Box::kString, i, /*plus_rule=*/true)) return;
  }
  Type(kEnterKeys);
}

void KeystrokeDriver::ClickSendKeysCalculate() {
  view_.ClickCalculate();
  // With no entry chosen there is no expected result for the case, so nothing is typed.
  if (view_.OperatorIndex() < 0) {
    platform_.Beep();
    return;
  }
  if (!StartTyping()) return;
  for (int i = 0; i < kOperandLength; ++i) {
    if (!TypeCharacterOf(Box::kParam0, i, /*plus_rule=*/false)) return;
  }
  if (!Type(ByPlusRule(view_.OperatorEntryText()))) return;
  platform_.Sleep(kPauseAfterKeystrokeMs);
  for (int i = 0; i < kOperandLength; ++i) {
    if (!TypeCharacterOf(Box::kParam1, i, /*plus_rule=*/false)) return;
  }
  Type(kEnterKeys);
}

void KeystrokeDriver::ClickSendKeysRolling() {
  // Step 1: read the count once; a count that is no 16-bit number changes nothing.
  const std::optional<std::int16_t> cycles = ParseCycleCount(view_.Text(Box::kRollNum));
  if (!cycles) {
    platform_.Beep();
    return;
  }
  view_.SetStopRequested(false);

  // Step 2: activate before clearing the log, so that a start that fails keeps it.
  if (!StartTyping()) return;
  view_.SetText(Box::kLog0, u"");
  view_.LogCleared();

  // Step 3: the cycles. Stop is handled in the event pump after a keystroke and ends
  // the line being typed with Enter; a cycle that started has its log line.
  for (int k = 0; k < *cycles; ++k) {
    if (view_.StopRequested()) return;
    view_.ClickGenerate();
    const std::u16string log_line =
        Widen(OperatorSymbol(view_.OpCode())) + u": " + view_.Text(Box::kResult) + u"\r\n";
    view_.SetText(Box::kLog0, view_.Text(Box::kLog0) + log_line);
    view_.CycleLogged(log_line, view_.Text(Box::kString));
    for (int j = 0; j < kLineLength && !view_.StopRequested(); ++j) {
      if (!TypeCharacterOf(Box::kString, j, /*plus_rule=*/true)) return;
      platform_.PumpEvents();
    }
    if (!Type(kEnterKeys)) return;
    platform_.Sleep(kPauseAfterCycleMs);
  }
}

void KeystrokeDriver::ClickStop() { view_.SetStopRequested(true); }

bool KeystrokeDriver::StartTyping() {
  if (!platform_.ActivateWindow(kTerminalWindowTitle)) {
    platform_.Beep();
    return false;
  }
  platform_.Sleep(kPauseAfterActivationMs);
  return true;
}

bool KeystrokeDriver::Type(std::u16string_view sequence) {
  // An open popup of this program would take the keys, and a click into this program
  // moves the focus to it; both are put right. Focus on another program ends the command.
  platform_.ClosePopups();
  switch (platform_.Focus()) {
    case FocusHolder::kTerminal:
      break;
    case FocusHolder::kThisProgram:
      if (!platform_.ActivateWindow(kTerminalWindowTitle)) {
        platform_.Beep();
        return false;
      }
      break;
    case FocusHolder::kOtherWindow:
      platform_.Beep();
      return false;
  }
  if (!platform_.SendKeys(sequence)) {
    platform_.Beep();
    return false;
  }
  return true;
}

bool KeystrokeDriver::TypeCharacterOf(Box box, int index, bool plus_rule) {
  std::u16string character = CharacterAt(view_.Text(box), index);
  if (plus_rule) character = ByPlusRule(std::move(character));
  if (!Type(character)) return false;
  platform_.Sleep(kPauseAfterKeystrokeMs);
  return true;
}

}  // namespace fpw
