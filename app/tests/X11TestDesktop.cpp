/*
 * Drives a real X session for tests through its own X connection: it finds windows by title, fakes
 * mouse and keyboard input through XTest, and plays the part of a taskbar, pager or window manager
 * with client messages. The display, atoms and counters live in one Session, created even when the
 * display cannot be opened, so Connected() has to be checked before the window and input methods
 * are used. Bells and key presses wait in the connection's queue until a query drains them into
 * the counters. Sending a request does not mean its receiver has acted; callers wait for the
 * effect.
 */
#include "app/tests/X11TestDesktop.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "keys/WaitFor.h"
#include "keys/x11/X11ErrorTrap.h"
#include "keys/x11/X11Windows.h"

namespace fpw::testing {

using std::chrono_literals::operator""ms;

struct X11TestDesktop::Session {
  Display* display = nullptr;
  X11Atoms atoms{};
  // XKB events share this one type code; the subtype in xkb_type tells a bell from the rest.
  int xkb_event_base = 0;
  // Counted from the moment of connection and never reset, so a test compares the values before
  // and after a step.
  int bells = 0;
  // The one window tracked for key presses; None matches no key event.
  Window open_window = None;
  int keys_in_open_window = 0;

  // Reads the events that have come in: bells and key presses in the open window.
  void Drain() {
    // The round trip brings events the server has already generated into the local queue, where
    // XPending can see them.
    XSync(display, False);
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      const auto* xkb = reinterpret_cast<const XkbAnyEvent*>(&event);
      if (event.type == xkb_event_base && xkb->xkb_type == XkbBellNotify) ++bells;
      if (event.type == KeyPress && event.xkey.window == open_window) ++keys_in_open_window;
    }
  }

  Window Find(std::string_view title) {
    X11ErrorTrap trap(display);
    return FindWindowByTitle(display, atoms, title);
  }

  // Format 32 data is passed to Xlib as longs, even where a long is 64 bits. The mask selects who
  // receives the event at the target.
  void SendClientMessage(Window target, Window window, Atom type, long data0, long mask) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = data0;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, target, False, mask, &event);
    XSync(display, False);
  }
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
  // Activation is only a request, so success means the window shows up in the focus chain within
  // the time limit. The whole chain is searched because the focus may rest on a related window
  // instead of this one.
  return WaitFor(
      [&] {
        const std::vector<Window> chain = FocusChain(display);
        return std::find(chain.begin(), chain.end(), window) != chain.end();
      },
      2000ms);
}

// Takes root coordinates, so callers add Origin() to a point in the client area: a window at (100,
// 50) and a button centre at (164, 68) give Click(264, 118). Screen -1 means the one the pointer
// is on.
void X11TestDesktop::Click(int x, int y) {
  Display* display = session_->display;
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display, Button1, True, CurrentTime);
  XTestFakeButtonEvent(display, Button1, False, CurrentTime);
  XSync(display, False);
}

void X11TestDesktop::DoubleClick(int x, int y) {
  Click(x, y);
  Click(x, y);
}

// Translates the window's own corner to the root, since a window manager may have put it inside a
// frame, which makes its stored position relative to that frame. Without a window the result is
// {-1, -1}.
std::pair<int, int> X11TestDesktop::Origin(std::string_view title) {
  Display* display = session_->display;
  const Window window = session_->Find(title);
  if (window == None) return {-1, -1};
  X11ErrorTrap trap(display);
  int x = -1;
  int y = -1;
  Window child = None;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return {x, y};
}

bool X11TestDesktop::RequestClose(std::string_view title) {
  const Window window = session_->Find(title);
  if (window == None) return false;
  Display* display = session_->display;
  constexpr long kSourcePager = 2;
  // Addressed to the root with the substructure masks, which is how a window manager receives
  // requests about other clients' windows.
  session_->SendClientMessage(DefaultRootWindow(display), window,
                              XInternAtom(display, "_NET_CLOSE_WINDOW", False), kSourcePager,
                              SubstructureRedirectMask | SubstructureNotifyMask);
  return true;
}

bool X11TestDesktop::SendDeleteWindow(std::string_view title) {
  const Window window = session_->Find(title);
  if (window == None) return false;
  Display* display = session_->display;
  // Goes past the window manager: with an empty event mask, the server delivers the message to the
  // client that created the window.
  session_->SendClientMessage(window, window, XInternAtom(display, "WM_PROTOCOLS", False),
                              static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False)),
                              NoEventMask);
  return true;
}

// The server removes the window at once, so the program is not asked first and learns of it only
// afterwards.
bool X11TestDesktop::Destroy(std::string_view title) {
  const Window window = session_->Find(title);
  if (window == None) return false;
  X11ErrorTrap trap(session_->display);
  XDestroyWindow(session_->display, window);
  return !trap.Failed();
}

bool X11TestDesktop::Rename(std::string_view title, std::string_view new_title) {
  const Window window = session_->Find(title);
  if (window == None) return false;
  Display* display = session_->display;
  X11ErrorTrap trap(display);
  // The copy supplies the terminating null that XStoreName needs and a string_view does not
  // promise.
  const std::string name(new_title);
  XChangeProperty(display, window, session_->atoms.net_wm_name, session_->atoms.utf8_string, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(name.data()),
                  static_cast<int>(name.size()));
  XStoreName(display, window, name.c_str());
  return !trap.Failed();
}

void X11TestDesktop::OpenWindow(std::string_view title, std::string_view modal_dialog_of) {
  Display* display = session_->display;
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 600, 600, 200, 100, 0, 0, 0);
  const std::string name(title);
  XStoreName(display, window, name.c_str());
  if (!modal_dialog_of.empty()) {
    XSetTransientForHint(display, window, session_->Find(modal_dialog_of));
    const Atom modal = session_->atoms.net_wm_state_modal;
    XChangeProperty(display, window, session_->atoms.net_wm_state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&modal), 1);
  }
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(display, window, &hints);
  XSelectInput(display, window, KeyPressMask);
  // Mapped last, so that the title, modal state and input hint are already in place when the
  // window manager handles the new window.
  XMapWindow(display, window);
  XSync(display, False);
  session_->open_window = window;
  session_->keys_in_open_window = 0;
}

int X11TestDesktop::KeysPressedInOpenWindow() {
  session_->Drain();
  return session_->keys_in_open_window;
}

void X11TestDesktop::CloseOpenWindow() {
  if (session_->open_window == None) return;
  // Presses still queued are counted now; once open_window is None they would no longer match.
  session_->Drain();
  XDestroyWindow(session_->display, session_->open_window);
  XSync(session_->display, False);
  session_->open_window = None;
}

bool X11TestDesktop::MoveToSecondDesktop(std::string_view title) {
  Display* display = session_->display;
  const Window window = session_->Find(title);
  if (window == None) return false;
  const Window root = DefaultRootWindow(display);
  const long mask = SubstructureRedirectMask | SubstructureNotifyMask;
  session_->SendClientMessage(root, root, XInternAtom(display, "_NET_NUMBER_OF_DESKTOPS", False), 2,
                              mask);
  constexpr long kSourcePager = 2;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = session_->atoms.net_wm_desktop;
  event.xclient.format = 32;
  // Desktops are numbered from 0, so 1 is the second.
  event.xclient.data.l[0] = 1;
  event.xclient.data.l[1] = kSourcePager;
  // The manager may still be adding the desktop; the move is asked for until it is done.
  return WaitFor(
      [&] {
        XSendEvent(display, root, False, mask, &event);
        XSync(display, False);
        X11ErrorTrap trap(display);
        return OnOtherDesktop(display, session_->atoms, window);
      },
      2000ms);
}

int X11TestDesktop::CurrentDesktop() {
  Display* display = session_->display;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  int desktop = -1;
  if (XGetWindowProperty(display, DefaultRootWindow(display), session_->atoms.net_current_desktop,
                         0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && count == 1) {
    // Xlib hands back format 32 items as longs, so the value is read as one, not as a 32-bit
    // integer.
    desktop = static_cast<int>(*reinterpret_cast<unsigned long*>(data));
  }
  // Freed outside the check because an empty property can still return a buffer. A missing
  // property leaves the result at -1.
  if (data != nullptr) XFree(data);
  return desktop;
}

// A key pressed here stays down until a call with down set to false, and also modifies the clicks
// and Enter sent in between.
void X11TestDesktop::SetKey(unsigned long keysym, bool down) {
  Display* display = session_->display;
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, CurrentTime);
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
  // Num Lock has no fixed modifier bit, so the keymap is asked.
  const unsigned int num_lock_mask = XkbKeysymToModifiers(display, XK_Num_Lock);
  // The first mask names the locks to change, the second their new state; other modifiers keep
  // theirs. With Num Lock on 0x10 and Caps Lock on 0x02, SetLocks(true, false) passes 0x12 and
  // 0x02: Caps Lock on, Num Lock off.
  XkbLockModifiers(display, XkbUseCoreKbd, LockMask | num_lock_mask,
                   (caps_lock ? LockMask : 0) | (num_lock ? num_lock_mask : 0));
  XSync(display, False);
}

int X11TestDesktop::Bells() {
  session_->Drain();
  return session_->bells;
}

}  // namespace fpw::testing
