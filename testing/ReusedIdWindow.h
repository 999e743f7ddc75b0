#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fpw::testing {

// A window that stands in for a terminal and can be replaced by a new window under the
// same X id and title, as when a terminal is killed and the X server gives the program
// that connects next the same ids. A client picks its windows' ids itself; this one hands
// out the same id twice. Each window carries _NET_WM_PID `pid`, as the windows of one
// process do, or none for 0, as some terminals' windows. It counts the keys pressed in it,
// on a connection of its own to $DISPLAY (link X11::xcb); use it from one thread at a time.
class ReusedIdWindow {
 public:
  explicit ReusedIdWindow(std::string_view title, std::uint32_t pid = 0)
      : connection_(xcb_connect(nullptr, nullptr)), title_(title), pid_(pid) {
    id_ = xcb_generate_id(connection_);
    Create();
  }
  ~ReusedIdWindow() { xcb_disconnect(connection_); }

  ReusedIdWindow(const ReusedIdWindow&) = delete;
  ReusedIdWindow& operator=(const ReusedIdWindow&) = delete;

  bool Connected() const { return xcb_connection_has_error(connection_) == 0; }
  std::uint32_t Id() const { return id_; }

  // Destroys the window and maps a new one under the same id and title.
  void Replace() {
    KeysPressed();
    keys_ = 0;
    xcb_destroy_window(connection_, id_);
    Create();
  }

  // The keys pressed in the window since it was made or last replaced.
  int KeysPressed() {
    // A round trip, so that every key the server has handled is in the queue.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      keys_ += (event->response_type & ~0x80) == XCB_KEY_PRESS ? 1 : 0;
      std::free(event);
    }
    return keys_;
  }

 private:
  xcb_atom_t Intern(std::string_view name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }

  void Create() {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, id_, screen->root, 0, 0, 300, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                      &events);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id_, Intern("_NET_WM_NAME"),
                        Intern("UTF8_STRING"), 8, static_cast<std::uint32_t>(title_.size()),
                        title_.data());
    if (pid_ != 0) {
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id_, Intern("_NET_WM_PID"),
                          XCB_ATOM_CARDINAL, 32, 1, &pid_);
    }
    xcb_map_window(connection_, id_);
    xcb_flush(connection_);
  }

  xcb_connection_t* connection_;
  std::string title_;
  std::uint32_t pid_;
  std::uint32_t id_ = 0;
  int keys_ = 0;
};

}  // namespace fpw::testing
