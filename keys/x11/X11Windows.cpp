#include "keys/x11/X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace fpw {
namespace {

// Reads at most this many 32-bit units of a property: far more than any title or
// client list holds.
constexpr long kMaxPropertyLength = 1L << 20;

// The whole property as raw items (bytes for format 8, longs for format 32, the way
// Xlib hands them out); empty when the window or the property is missing or of
// another type.
template <typename Item>
std::vector<Item> ReadProperty(Display* display, Window window, Atom property, Atom type) {
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long count = 0;
  unsigned long bytes_after = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display, window, property, 0, kMaxPropertyLength, False, type,
                         &actual_type, &actual_format, &count, &bytes_after, &data);
  std::vector<Item> items;
  // Xlib stores format 32 items as longs, 8 bytes each on 64-bit Linux although the server sends
  // 4. A 32-bit Item type would therefore read the array wrongly.
  constexpr int kFormat = sizeof(Item) == 1 ? 8 : 32;
  // A property of another type still returns Success, with its real type and no items, so status
  // alone does not prove a match. The format check keeps the cast below from reading bytes as
  // longs.
  if (status == Success && data != nullptr && actual_type == type && actual_format == kFormat) {
    const Item* first = reinterpret_cast<const Item*>(data);
    items.assign(first, first + count);
  }
  // Xlib can hand back a buffer even when it holds no items or the type did not match, so freeing
  // depends on the pointer alone.
  if (data != nullptr) XFree(data);
  return items;
}

bool HasProperty(Display* display, Window window, Atom property) {
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long count = 0;
  unsigned long bytes_after = 0;
  unsigned char* data = nullptr;
  // A requested length of 0 transfers no contents: the server just reports the type, which is None
  // when the property does not exist.
  const int status = XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType,
                                        &actual_type, &actual_format, &count, &bytes_after, &data);
  if (data != nullptr) XFree(data);
  return status == Success && actual_type != None;
}

std::string Latin1ToUtf8(const unsigned char* text, unsigned long length) {
  std::string utf8;
  for (unsigned long i = 0; i < length; ++i) {
    const unsigned char c = text[i];
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      // Latin-1 codes equal the first 256 Unicode code points, so two bytes are enough. For 0xE9,
      // 0xC0 | 3 gives 0xC3 and 0x80 | 0x29 gives 0xA9.
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

// WM_NAME in whichever encoding the client chose: Latin-1, UTF-8 or compound text.
std::string LegacyTitle(Display* display, const X11Atoms& atoms, Window window) {
  XTextProperty property{};
  if (XGetWMName(display, window, &property) == 0 || property.value == nullptr) return {};
  std::string title;
  if (property.format == 8 && property.encoding == XA_STRING) {
    title = Latin1ToUtf8(property.value, property.nitems);
  } else if (property.format == 8 && property.encoding == atoms.utf8_string) {
    title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
  } else {
    char** list = nullptr;
    int count = 0;
    // Negative results are failures, while a positive one counts characters that could not be
    // converted. Accepting those too keeps a partly converted title.
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success &&
        list != nullptr) {
      if (count > 0) title = list[0];
      XFreeStringList(list);
    }
  }
  XFree(property.value);
  return title;
}

std::vector<Window> Children(Display* display, Window window) {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> result;
  if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr) {
    result.assign(children, children + count);
  }
  if (children != nullptr) XFree(children);
  return result;
}

// The first window carrying WM_STATE in the tree under `window`, itself included.
Window FindClientBelow(Display* display, const X11Atoms& atoms, Window window) {
  if (HasProperty(display, window, atoms.wm_state)) return window;
  for (Window child : Children(display, window)) {
    if (const Window client = FindClientBelow(display, atoms, child); client != None) {
      return client;
    }
  }
  return None;
}

bool IsOnScreen(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

bool ManagerSupports(Display* display, const X11Atoms& atoms, Atom feature) {
  // With no manager the property is normally absent, the list is empty and the answer is false.
  const std::vector<unsigned long> supported = ReadProperty<unsigned long>(
      display, DefaultRootWindow(display), atoms.net_supported, XA_ATOM);
  return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

}  // namespace

X11Atoms X11Atoms::Intern(Display* display) {
  const auto intern = [display](const char* name) { return XInternAtom(display, name, False); };
  return {
      .fpu_workbench_mark = intern("_FPU_WORKBENCH_MARK"),
      .net_active_window = intern("_NET_ACTIVE_WINDOW"),
      .net_client_list = intern("_NET_CLIENT_LIST"),
      .net_current_desktop = intern("_NET_CURRENT_DESKTOP"),
      .net_supported = intern("_NET_SUPPORTED"),
      .net_wm_desktop = intern("_NET_WM_DESKTOP"),
      .net_wm_name = intern("_NET_WM_NAME"),
      .net_wm_pid = intern("_NET_WM_PID"),
      .net_wm_state = intern("_NET_WM_STATE"),
      .net_wm_state_hidden = intern("_NET_WM_STATE_HIDDEN"),
      .net_wm_state_modal = intern("_NET_WM_STATE_MODAL"),
      .utf8_string = intern("UTF8_STRING"),
      .wm_state = intern("WM_STATE"),
      .wm_take_focus = intern("WM_TAKE_FOCUS"),
  };
}

std::string TextProperty(Display* display, const X11Atoms& atoms, Window window, Atom property) {
  const std::vector<char> text = ReadProperty<char>(display, window, property, atoms.utf8_string);
  return std::string(text.begin(), text.end());
}

std::string WindowTitle(Display* display, const X11Atoms& atoms, Window window) {
  const std::string name = TextProperty(display, atoms, window, atoms.net_wm_name);
  if (!name.empty()) return name;
  return LegacyTitle(display, atoms, window);
}

std::vector<Window> ClientWindows(Display* display, const X11Atoms& atoms) {
  const Window root = DefaultRootWindow(display);
  const std::vector<unsigned long> listed =
      ReadProperty<unsigned long>(display, root, atoms.net_client_list, XA_WINDOW);
  // An empty list is treated like an absent one and leads to the tree walk. The listed windows are
  // returned without a check that they are mapped, unlike those found below.
  if (!listed.empty()) return std::vector<Window>(listed.begin(), listed.end());

  std::vector<Window> clients;
  for (Window top_level : Children(display, root)) {
    if (!IsOnScreen(display, top_level)) continue;
    const Window client = FindClientBelow(display, atoms, top_level);
    clients.push_back(client != None ? client : top_level);
  }
  return clients;
}

Window FindWindowByTitle(Display* display, const X11Atoms& atoms, std::string_view title) {
  // If several windows share the title, the first in ClientWindows order wins. In the tree walk
  // that is the lowest in the stacking order, since XQueryTree lists children bottom to top.
  for (Window window : ClientWindows(display, atoms)) {
    if (WindowTitle(display, atoms, window) == title) return window;
  }
  return None;
}

std::vector<Window> AncestorChain(Display* display, Window window) {
  std::vector<Window> chain;
  const Window root = DefaultRootWindow(display);
  while (window != None && window != PointerRoot && window != root) {
    Window tree_root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    const Status ok = XQueryTree(display, window, &tree_root, &parent, &children, &count);
    if (children != nullptr) XFree(children);
    // The windows gathered so far are dropped when a query fails midway, so a caller gets either
    // the complete chain or nothing.
    if (ok == 0) return {};
    chain.push_back(window);
    window = parent;
  }
  return chain;
}

std::vector<Window> FocusChain(Display* display) {
  // The chain starts at the focus window itself, which may be a child inside an application's
  // window. Looking for a client window therefore means searching the whole chain, not just its
  // first entry.
  Window focus = None;
  int revert_to = 0;
  XGetInputFocus(display, &focus, &revert_to);
  return AncestorChain(display, focus);
}

unsigned long WindowPid(Display* display, const X11Atoms& atoms, Window window) {
  const std::vector<unsigned long> pid =
      ReadProperty<unsigned long>(display, window, atoms.net_wm_pid, XA_CARDINAL);
  return pid.empty() ? 0 : pid.front();
}

bool OnOtherDesktop(Display* display, const X11Atoms& atoms, Window window) {
  constexpr unsigned long kAllDesktops = 0xFFFFFFFF;
  const std::vector<unsigned long> shown = ReadProperty<unsigned long>(
      display, DefaultRootWindow(display), atoms.net_current_desktop, XA_CARDINAL);
  const std::vector<unsigned long> own =
      ReadProperty<unsigned long>(display, window, atoms.net_wm_desktop, XA_CARDINAL);
  // Without both values there is nothing to compare, so the window counts as being on the desktop
  // shown. With 0 shown, a window on desktop 1 gives true.
  if (shown.empty() || own.empty()) return false;
  return own.front() != kAllDesktops && own.front() != shown.front();
}

bool IsMinimised(Display* display, const X11Atoms& atoms, Window window) {
  const std::vector<unsigned long> wm_state =
      ReadProperty<unsigned long>(display, window, atoms.wm_state, atoms.wm_state);
  if (!wm_state.empty() && wm_state.front() == IconicState) return true;
  const std::vector<unsigned long> state =
      ReadProperty<unsigned long>(display, window, atoms.net_wm_state, XA_ATOM);
  return std::find(state.begin(), state.end(), atoms.net_wm_state_hidden) != state.end();
}

bool HasClientWindow(Display* display, const X11Atoms& atoms, const std::vector<Window>& chain) {
  const std::vector<Window> clients = ClientWindows(display, atoms);
  return std::any_of(chain.begin(), chain.end(), [&](Window window) {
    return std::find(clients.begin(), clients.end(), window) != clients.end() ||
           HasProperty(display, window, atoms.wm_state);
  });
}

Window ModalDialogOf(Display* display, const X11Atoms& atoms, Window window) {
  for (Window client : ClientWindows(display, atoms)) {
    Window parent = None;
    // Only direct transients count: a dialog whose parent is another dialog of `window` is passed
    // over.
    if (client == window || XGetTransientForHint(display, client, &parent) == 0 ||
        parent != window) {
      continue;
    }
    // _NET_WM_STATE holds a list of atoms, and modal may stand anywhere among them.
    const std::vector<unsigned long> state =
        ReadProperty<unsigned long>(display, client, atoms.net_wm_state, XA_ATOM);
    if (std::find(state.begin(), state.end(), atoms.net_wm_state_modal) != state.end()) {
      return client;
    }
  }
  return None;
}

bool RefusesFocus(Display* display, const X11Atoms& atoms, Window window) {
  XWMHints* hints = XGetWMHints(display, window);
  // The input field means something only when InputHint is set in the flags. Without hints or that
  // flag, the window is taken to accept the focus.
  const bool no_input = hints != nullptr && (hints->flags & InputHint) != 0 && !hints->input;
  if (hints != nullptr) XFree(hints);
  if (!no_input) return false;
  Atom* protocols = nullptr;
  int count = 0;
  bool take_focus = false;
  if (XGetWMProtocols(display, window, &protocols, &count) != 0 && protocols != nullptr) {
    // A window with input off that lists WM_TAKE_FOCUS sets the focus itself when told to, so it
    // does not count as refusing.
    take_focus = std::find(protocols, protocols + count, atoms.wm_take_focus) != protocols + count;
    XFree(protocols);
  }
  return !take_focus;
}

void RequestActivation(Display* display, const X11Atoms& atoms, Window window) {
  if (ManagerSupports(display, atoms, atoms.net_active_window)) {
    constexpr long kSourcePager = 2;  // a pager's request, which managers obey at once
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atoms.net_active_window;
    event.xclient.format = 32;
    event.xclient.data.l[0] = kSourcePager;
    event.xclient.data.l[1] = CurrentTime;
    // The message goes to the root, although its window field names the target. The manager
    // selects substructure events there, and these two masks are how the message reaches it.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    // With no manager to ask, this client does the work itself. RevertToParent hands the focus to
    // the parent should the window later become unviewable.
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
  }
  // Xlib buffers requests, so without the flush they could sit unsent until a later call on this
  // connection.
  XFlush(display);
}

}  // namespace fpw
