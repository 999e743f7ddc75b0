#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "keys/x11/X11Keyboard.h"

namespace fpw {

// The first of `presses` that another client holds a passive grab on at the root window,
// where hotkey programs grab: in the press's own modifier state, or with Caps Lock, Num Lock
// or both added (a hotkey program grabs those too, so that its key works with the locks on).
// nullopt when there is none. Asked the one way the core protocol allows: by grabbing each
// combination, which fails with BadAccess when another client holds it. Every grab made
// here is let go before this returns, on every path, so that none takes a key of the user.
// Grabs the core protocol does not show (those of other input extensions, a compositor's
// own shortcuts, a grab on another screen's root) are not found.
std::optional<KeyCombination> FindGrabbedKey(Display* display,
                                             const std::vector<KeyCombination>& presses);

// The key for a person: its modifiers, then the key's own symbol at its first level.
//   Shift and the key of 'a'  -> "Shift+A"
//   no modifier, Return       -> "Enter"
//   Ctrl and Num Lock with 1  -> "Ctrl+Num Lock+1"
std::string DescribeKeyCombination(Display* display, KeyCombination press);

}  // namespace fpw
