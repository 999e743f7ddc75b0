#include "app/tests/X11TestDesktop.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "keys/WaitFor.h"
#include "keys/X11ErrorTrap.h"
#include "keys/X11Windows.h"

namespace fpw::testing {

using std::chrono_literals::operator""ms;

struct X11TestDesktop::Session {
  Display* display = nullptr;
  X11Atoms atoms{};
  int xkb_event_base = 0;
  int bells = 0;
};

X11TestDesktop::X11TestDesktop() : session_(std::make_unique<Session>()) {
  session_->display = XOpenDisplay(nullptr);
  if (session_->display == nullptr) return;
  session_->atoms = X11Atoms::Intern(session_->display);
  int opcode = 0;
  int error_base = 0;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  XkbQueryExtension(session_->display, &opcode, &session_->xkb_event_base, &error_base, &major,
                    &minor);
  XkbSelectEvents(session_->display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
  XSync(session_->display, False);
}

X11TestDesktop::~X11TestDesktop() {
  if (session_->display != nullptr) XCloseDisplay(session_->display);
}

bool X11TestDesktop::Connected() const { return session_->display != nullptr; }

bool X11TestDesktop::HasWindow(std::string_view title) {
  X11ErrorTrap trap(session_->display);
  return FindWindowByTitle(session_->display, session_->atoms, title) != None;
}

bool X11TestDesktop::Activate(std::string_view title) {
  Display* display = session_->display;
  X11ErrorTrap trap(display);
  const Window window = FindWindowByTitle(display, session_->atoms, title);
  if (window == None) return false;
  RequestActivation(display, session_->atoms, window);
  return WaitFor(
      [&] {
        const std::vector<Window> chain = FocusChain(display);
        return std::find(chain.begin(), chain.end(), window) != chain.end();
      },
      2000ms);
}

void X11TestDesktop::Click(int x, int y) {
  Display* display = session_->display;
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display, Button1, True, CurrentTime);
  XTestFakeButtonEvent(display, Button1, False, CurrentTime);
  XSync(display, False);
}

void X11TestDesktop::PressEnter() {
  Display* display = session_->display;
  const KeyCode enter = XKeysymToKeycode(display, XK_Return);
  XTestFakeKeyEvent(display, enter, True, CurrentTime);
  XTestFakeKeyEvent(display, enter, False, CurrentTime);
  XSync(display, False);
}

void X11TestDesktop::SetLocks(bool caps_lock, bool num_lock) {
  Display* display = session_->display;
  const unsigned int num_lock_mask = XkbKeysymToModifiers(display, XK_Num_Lock);
  XkbLockModifiers(display, XkbUseCoreKbd, LockMask | num_lock_mask,
                   (caps_lock ? LockMask : 0) | (num_lock ? num_lock_mask : 0));
  XSync(display, False);
}

int X11TestDesktop::Bells() {
  Display* display = session_->display;
  XSync(display, False);
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    const auto* xkb = reinterpret_cast<const XkbAnyEvent*>(&event);
    if (event.type == session_->xkb_event_base && xkb->xkb_type == XkbBellNotify) {
      ++session_->bells;
    }
  }
  return session_->bells;
}

}  // namespace fpw::testing
