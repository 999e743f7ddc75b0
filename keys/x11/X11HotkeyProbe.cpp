#include "keys/x11/X11HotkeyProbe.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cctype>
#include <utility>

#include "keys/x11/X11ErrorTrap.h"

namespace fpw {
namespace {

// The modifier bit that Num Lock sets on this server (Mod2 on most); 0 when none.
unsigned int NumLockMask(Display* display) { return XkbKeysymToModifiers(display, XK_Num_Lock); }

// The probe grabs made so far, each let go when this goes.
class ProbeGrabs {
 public:
  explicit ProbeGrabs(Display* display) : display_(display) {}
  ~ProbeGrabs() {
    X11ErrorTrap trap(display_);
    for (const KeyCombination& grab : grabs_) {
      XUngrabKey(display_, grab.keycode, grab.mods, DefaultRootWindow(display_));
    }
    XSync(display_, False);
  }
  ProbeGrabs(const ProbeGrabs&) = delete;
  ProbeGrabs& operator=(const ProbeGrabs&) = delete;

  // False when another client holds the combination.
  bool Grab(KeyCombination press) {
    X11ErrorTrap trap(display_);
    XGrabKey(display_, press.keycode, press.mods, DefaultRootWindow(display_), False, GrabModeAsync,
             GrabModeAsync);
    const int error = trap.ErrorCode();
    // Any other error (a keycode out of range, say) made no grab and says nothing of others.
    if (error == 0) grabs_.push_back(press);
    return error != BadAccess;
  }

 private:
  Display* display_;
  std::vector<KeyCombination> grabs_;
};

}  // namespace

std::optional<KeyCombination> FindGrabbedKey(Display* display,
                                             const std::vector<KeyCombination>& presses) {
  const unsigned int num_lock = NumLockMask(display);
  const unsigned int variants[] = {0, LockMask, num_lock, LockMask | num_lock};
  ProbeGrabs grabs(display);
  for (const KeyCombination& press : presses) {
    for (std::size_t i = 0; i < std::size(variants); ++i) {
      // Without a Num Lock modifier, its variants are the first two again.
      if (i >= 2 && num_lock == 0) break;
      const KeyCombination combination{press.keycode, press.mods | variants[i]};
      if (!grabs.Grab(combination)) return combination;
    }
  }
  return std::nullopt;
}

std::string DescribeKeyCombination(Display* display, KeyCombination press) {
  const unsigned int num_lock = NumLockMask(display);
  // In the order a person reads them.
  const std::pair<unsigned int, const char*> names[] = {
      {ControlMask, "Ctrl"},   {Mod1Mask, "Alt"},      {Mod4Mask, "Super"},
      {Mod5Mask, "AltGr"},     {Mod3Mask, "Mod3"},     {ShiftMask, "Shift"},
      {LockMask, "Caps Lock"}, {num_lock, "Num Lock"}, {Mod2Mask, "Mod2"}};
  std::string text;
  unsigned int left = press.mods;
  for (const auto& [mask, name] : names) {
    if (mask == 0 || (left & mask) != mask) continue;
    text += std::string(name) + "+";
    left &= ~mask;
  }
  const KeySym symbol = XkbKeycodeToKeysym(display, press.keycode, 0, 0);
  if (symbol == XK_Return) return text + "Enter";
  if (symbol >= 0x21 && symbol <= 0x7E) {
    return text + static_cast<char>(std::toupper(static_cast<int>(symbol)));
  }
  const char* name = XKeysymToString(symbol);
  return text + (name != nullptr ? name : "keycode " + std::to_string(press.keycode));
}

}  // namespace fpw
