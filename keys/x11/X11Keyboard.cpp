#include "keys/x11/X11Keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <bit>
#include <climits>

#include "keys/x11/X11ErrorTrap.h"

namespace fpw {
namespace {

constexpr unsigned int kAllMods = 0xFF;
constexpr KeySym kUnicodeKeysymBase = 0x01000000;

// The symbol that types `key`: Latin-1 characters are their own symbols, other
// characters have Unicode symbols, and the control characters that have a key of their
// own (backspace, tab, line breaks, escape, delete) get that key. NoSymbol for the rest.
KeySym SymbolFor(const Keystroke& key) {
  if (key.kind == Keystroke::Kind::kEnter) return XK_Return;
  const char32_t c = key.character;
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return c;
  switch (c) {
    case U'\b':
      return XK_BackSpace;
    case U'\t':
      return XK_Tab;
    case U'\n':
    case U'\r':
      return XK_Return;
    case 0x1B:
      return XK_Escape;
    case 0x7F:
      return XK_Delete;
    default:
      break;
  }
  if (c < 0xA0) return NoSymbol;
  return kUnicodeKeysymBase | c;
}

// The fewest modifiers that select `level` of a key of this type; false when no
// combination does.
bool ModsForLevel(const XkbKeyTypeRec& type, int level, unsigned int& mods) {
  if (level == 0) {
    mods = 0;
    return true;
  }
  bool found = false;
  for (int i = 0; i < type.map_count; ++i) {
    const XkbKTMapEntryRec& entry = type.map[i];
    if (!entry.active || entry.level != level) continue;
    if (!found || std::popcount(entry.mods.mask) < std::popcount(mods)) {
      mods = entry.mods.mask;
      found = true;
    }
  }
  return found;
}

// Keypad keys change meaning with Num Lock; a main-keyboard key is preferred.
bool IsOnKeypad(XkbDescPtr keyboard, KeyCode keycode) {
  const KeySym* symbols = XkbKeySymsPtr(keyboard, keycode);
  const int count = XkbKeyNumSyms(keyboard, keycode);
  return std::any_of(symbols, symbols + count, [](KeySym s) { return IsKeypadKey(s); });
}

void PutBack(Display* display, KeyCode keycode) {
  KeySym none[2] = {NoSymbol, NoSymbol};
  XChangeKeyboardMapping(display, keycode, 2, none, 1);
}

}  // namespace

X11Keyboard::X11Keyboard(Display* display) : display_(display) {
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  int opcode = 0;
  available_ = XTestQueryExtension(display_, &event_base, &error_base, &major, &minor) &&
               XkbQueryExtension(display_, &opcode, &event_base, &error_base, &major, &minor);
}

X11Keyboard::~X11Keyboard() {
  ReleaseSpares();
  XSync(display_, False);
}

bool X11Keyboard::Type(const std::vector<Keystroke>& keys) {
  if (!available_) return false;
  ReleaseSpares();
  XkbDescPtr keyboard = XkbGetMap(display_, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
  XkbStateRec state{};
  if (keyboard == nullptr || XkbGetState(display_, XkbUseCoreKbd, &state) != Success) {
    if (keyboard != nullptr) XkbFreeKeyboard(keyboard, 0, True);
    return false;
  }

  // Step 1: a latched modifier (a sticky key) would apply to the first key; drop it.
  if (state.latched_mods != 0) XkbLatchModifiers(display_, XkbUseCoreKbd, kAllMods, 0);

  // Step 2: each key in the state that gives its symbol.
  unsigned int locked_mods = state.locked_mods;
  int group = state.group;
  for (const Keystroke& key : keys) {
    const KeySym symbol = SymbolFor(key);
    KeyChoice choice;
    if (symbol == NoSymbol || (!Choose(keyboard, symbol, state.group, choice) &&
                               !BindSpare(keyboard, symbol, state.group, choice))) {
      continue;
    }
    if (choice.mods != locked_mods) {
      XkbLockModifiers(display_, XkbUseCoreKbd, kAllMods, choice.mods);
      locked_mods = choice.mods;
    }
    if (choice.group != group) {
      XkbLockGroup(display_, XkbUseCoreKbd, static_cast<unsigned int>(choice.group));
      group = choice.group;
    }
    XTestFakeKeyEvent(display_, choice.keycode, True, CurrentTime);
    XTestFakeKeyEvent(display_, choice.keycode, False, CurrentTime);
  }

  // Step 3: the user's locks and group as they were.
  if (locked_mods != state.locked_mods) {
    XkbLockModifiers(display_, XkbUseCoreKbd, kAllMods, state.locked_mods);
  }
  if (group != state.group) {
    XkbLockGroup(display_, XkbUseCoreKbd, static_cast<unsigned int>(state.locked_group));
  }
  XkbFreeKeyboard(keyboard, 0, True);
  XSync(display_, False);
  return true;
}

std::vector<KeyCombination> X11Keyboard::Presses(const std::vector<Keystroke>& keys) {
  std::vector<KeyCombination> presses;
  if (!available_) return presses;
  XkbDescPtr keyboard = XkbGetMap(display_, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
  XkbStateRec state{};
  if (keyboard == nullptr || XkbGetState(display_, XkbUseCoreKbd, &state) != Success) {
    if (keyboard != nullptr) XkbFreeKeyboard(keyboard, 0, True);
    return presses;
  }
  for (const Keystroke& key : keys) {
    const KeySym symbol = SymbolFor(key);
    KeyChoice choice;
    if (symbol == NoSymbol || !Choose(keyboard, symbol, state.group, choice)) continue;
    // Type locks exactly these modifiers, with none held or latched.
    const KeyCombination press{choice.keycode, choice.mods};
    if (std::find(presses.begin(), presses.end(), press) == presses.end()) {
      presses.push_back(press);
    }
  }
  XkbFreeKeyboard(keyboard, 0, True);
  return presses;
}

bool X11Keyboard::Choose(XkbDescPtr keyboard, KeySym symbol, int current_group, KeyChoice& choice) {
  // Lower is better: staying in the current group first, then a main-keyboard key, then
  // the fewest modifiers.
  int best_score = INT_MAX;
  for (int keycode = keyboard->min_key_code; keycode <= keyboard->max_key_code; ++keycode) {
    const auto code = static_cast<KeyCode>(keycode);
    for (int g = 0; g < XkbKeyNumGroups(keyboard, code); ++g) {
      const XkbKeyTypeRec& type = *XkbKeyKeyType(keyboard, code, g);
      for (int level = 0; level < XkbKeyGroupWidth(keyboard, code, g); ++level) {
        unsigned int mods = 0;
        if (XkbKeySymEntry(keyboard, code, level, g) != symbol ||
            !ModsForLevel(type, level, mods)) {
          continue;
        }
        const int score = (g != current_group ? 1000 : 0) + (IsOnKeypad(keyboard, code) ? 100 : 0) +
                          std::popcount(mods) * 10 + level;
        if (score < best_score) {
          best_score = score;
          choice = {code, mods, g};
        }
      }
    }
  }
  return best_score != INT_MAX;
}

bool X11Keyboard::BindSpare(XkbDescPtr keyboard, KeySym symbol, int current_group,
                            KeyChoice& choice) {
  for (int keycode = keyboard->min_key_code; keycode <= keyboard->max_key_code; ++keycode) {
    const auto code = static_cast<KeyCode>(keycode);
    if (XkbKeyNumSyms(keyboard, code) != 0 ||
        std::find(bound_spares_.begin(), bound_spares_.end(), code) != bound_spares_.end()) {
      continue;
    }
    // Both levels carry the symbol, so that neither Shift nor the core rule that
    // fills in a letter's other case changes it.
    KeySym symbols[2] = {symbol, symbol};
    X11ErrorTrap trap(display_);
    XChangeKeyboardMapping(display_, code, 2, symbols, 1);
    if (trap.Failed()) return false;
    bound_spares_.push_back(code);
    // The key now has one group, which every group wraps to.
    choice = {code, 0, current_group};
    return true;
  }
  return false;
}

void X11Keyboard::ReleaseSpares() {
  if (bound_spares_.empty()) return;
  X11ErrorTrap trap(display_);
  for (KeyCode code : bound_spares_) PutBack(display_, code);
  bound_spares_.clear();
}

}  // namespace fpw
