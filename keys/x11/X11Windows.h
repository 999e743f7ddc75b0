#pragma once

#include <X11/Xlib.h>

#include <string>
#include <string_view>
#include <vector>

namespace fpw {

// The atoms of the window manager conventions that finding and activating use.
struct X11Atoms {
  Atom fpu_workbench_mark;
  Atom net_active_window;
  Atom net_client_list;
  Atom net_current_desktop;
  Atom net_supported;
  Atom net_wm_desktop;
  Atom net_wm_name;
  Atom net_wm_pid;
  Atom net_wm_state;
  Atom net_wm_state_hidden;
  Atom net_wm_state_modal;
  Atom utf8_string;
  Atom wm_state;
  Atom wm_take_focus;

  static X11Atoms Intern(Display* display);
};

// Every call below reads the server's state at that moment. A window id that is not
// (or no longer) valid gives an empty result; the caller holds an X11ErrorTrap.

// The window's property `property` of type UTF8_STRING; "" when it has none.
std::string TextProperty(Display* display, const X11Atoms& atoms, Window window, Atom property);

// The window's title as UTF-8: _NET_WM_NAME, else WM_NAME; "" when it has none.
std::string WindowTitle(Display* display, const X11Atoms& atoms, Window window);

// The application windows on the screen: the manager's _NET_CLIENT_LIST where it keeps
// one, else for each mapped top-level the first window in it that carries WM_STATE, or
// the top-level itself when no manager runs.
std::vector<Window> ClientWindows(Display* display, const X11Atoms& atoms);

// The first client window whose title equals `title` exactly (case-sensitive, whole
// text), or None.
Window FindWindowByTitle(Display* display, const X11Atoms& atoms, std::string_view title);

// `window` and its ancestors up to, but not including, the root; empty for None,
// PointerRoot or a window that has gone.
std::vector<Window> AncestorChain(Display* display, Window window);

// The window holding the keyboard focus and its ancestors, as AncestorChain.
std::vector<Window> FocusChain(Display* display);

// The _NET_WM_PID of the window, or 0 when it has none.
unsigned long WindowPid(Display* display, const X11Atoms& atoms, Window window);

// Whether the window is on a virtual desktop other than the one shown: its
// _NET_WM_DESKTOP differs from the root's _NET_CURRENT_DESKTOP. A window on all desktops,
// or a screen whose manager keeps no desktops, is on the one shown.
bool OnOtherDesktop(Display* display, const X11Atoms& atoms, Window window);

// Whether the window is minimised: its WM_STATE is IconicState, or its _NET_WM_STATE
// holds _NET_WM_STATE_HIDDEN.
bool IsMinimised(Display* display, const X11Atoms& atoms, Window window);

// Whether one of `chain` (a focus chain, say) is an application window: one of
// ClientWindows, or a window carrying WM_STATE. A window manager's own windows are not.
bool HasClientWindow(Display* display, const X11Atoms& atoms, const std::vector<Window>& chain);

// A client window that is a modal dialog transient for `window` (WM_TRANSIENT_FOR and
// _NET_WM_STATE_MODAL), to which the manager gives the focus instead; None if there is none.
Window ModalDialogOf(Display* display, const X11Atoms& atoms, Window window);

// Whether the window declines the keyboard focus: its WM_HINTS say it takes no input and
// its WM_PROTOCOLS do not ask for WM_TAKE_FOCUS.
bool RefusesFocus(Display* display, const X11Atoms& atoms, Window window);

// Asks for `window` to become the active window: by the manager's _NET_ACTIVE_WINDOW
// request where its _NET_SUPPORTED lists it, else by raising it and giving it the focus.
// Activation is asynchronous: the focus moves some time after this returns.
void RequestActivation(Display* display, const X11Atoms& atoms, Window window);

}  // namespace fpw
