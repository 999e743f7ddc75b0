#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <vector>

#include "keys/KeySequence.h"

namespace fpw {

// A key and the modifier state it is pressed in, as a passive grab would match it.
struct KeyCombination {
  KeyCode keycode = 0;
  unsigned int mods = 0;
  friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
};

// Types keystrokes into whichever window holds the focus, through XTest. Each character
// is looked up in the keyboard's current layout: the key, the group and the modifiers
// that produce it. For each keystroke the locked modifiers (Caps Lock, Num Lock) are set
// to exactly those modifiers and put back afterwards, so what arrives is the character
// meant, whatever the layout and the locks. A character the layout lacks is bound for
// a while to a spare keycode (one with no symbols) and typed there; where there is none,
// or the server refuses the change, it is skipped.
class X11Keyboard {
 public:
  explicit X11Keyboard(Display* display);
  ~X11Keyboard();

  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  // False when the server offers no XTest or XKB; nothing can be typed then.
  bool Available() const { return available_; }

  // Types the keys and waits until the server has handled them. False when nothing
  // could be typed at all; a character skipped for want of a key does not count.
  bool Type(const std::vector<Keystroke>& keys);

  // The key and the modifier state that Type would press for each of `keys`, given the
  // keyboard's layout and group now, once each; a key that Type would bind to a spare
  // keycode, or skip, is left out.
  std::vector<KeyCombination> Presses(const std::vector<Keystroke>& keys);

 private:
  // A key and the keyboard state in which it gives the wanted symbol.
  struct KeyChoice {
    KeyCode keycode = 0;
    unsigned int mods = 0;
    int group = 0;
  };

  bool Choose(XkbDescPtr keyboard, KeySym symbol, int current_group, KeyChoice& choice);
  bool BindSpare(XkbDescPtr keyboard, KeySym symbol, int current_group, KeyChoice& choice);
  void ReleaseSpares();

  Display* display_;
  bool available_ = false;
  // Spare keycodes bound during the last Type. They are put back at the start of the
  // next one, not at once: the receiving client looks the symbol up when it reads the
  // key event, which may be after Type has returned.
  std::vector<KeyCode> bound_spares_;
};

}  // namespace fpw
