#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace fpw::testing {

// A client that holds passive grabs on keys at the root window, as a hotkey program does,
// and counts the key presses its grabs take. On a connection of its own to $DISPLAY (link
// X11::xcb); the grabs go with it. Use it from one thread at a time.
class HotkeyGrabber {
 public:
  HotkeyGrabber() : connection_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  }
  ~HotkeyGrabber() { xcb_disconnect(connection_); }

  HotkeyGrabber(const HotkeyGrabber&) = delete;
  HotkeyGrabber& operator=(const HotkeyGrabber&) = delete;

  bool Connected() const { return xcb_connection_has_error(connection_) == 0; }

  // Grabs `keycode` under each of the modifier states `mods` (X modifier masks, such as
  // XCB_MOD_MASK_SHIFT); false when the server refused one.
  bool Grab(std::uint8_t keycode, const std::vector<std::uint16_t>& mods) {
    bool all = true;
    for (std::uint16_t state : mods) {
      xcb_generic_error_t* error = xcb_request_check(
          connection_, xcb_grab_key_checked(connection_, 0, root_, state, keycode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
      all = all && error == nullptr;
      std::free(error);
    }
    return all;
  }

  // The key presses the grabs have taken so far.
  int KeysTaken() {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      keys_ += (event->response_type & ~0x80) == XCB_KEY_PRESS ? 1 : 0;
      std::free(event);
    }
    return keys_;
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;
  int keys_ = 0;
};

}  // namespace fpw::testing
