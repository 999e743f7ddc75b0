#include "keys/x11/X11ErrorTrap.h"

namespace fpw {
namespace {

X11ErrorTrap* innermost_trap = nullptr;

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display)
    : display_(display), previous_handler_(XSetErrorHandler(&Handle)), outer_(innermost_trap) {
  innermost_trap = this;
}

X11ErrorTrap::~X11ErrorTrap() {
  // Errors arrive asynchronously: collect those of our requests before letting go.
  XSync(display_, False);
  innermost_trap = outer_;
  XSetErrorHandler(previous_handler_);
}

bool X11ErrorTrap::Failed() {
  XSync(display_, False);
  return error_code_ != 0;
}

int X11ErrorTrap::Handle(Display* display, XErrorEvent* event) {
  for (X11ErrorTrap* trap = innermost_trap; trap != nullptr; trap = trap->outer_) {
    if (trap->display_ == display) {
      trap->error_code_ = event->error_code;
      return 0;
    }
  }
  // The outermost trap holds the handler that was installed before any of ours.
  X11ErrorTrap* outermost = innermost_trap;
  while (outermost != nullptr && outermost->outer_ != nullptr) outermost = outermost->outer_;
  if (outermost != nullptr && outermost->previous_handler_ != nullptr) {
    return outermost->previous_handler_(display, event);
  }
  return 0;
}

}  // namespace fpw
