#include "keys/X11Desktop.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "keys/KeySequence.h"
#include "keys/WaitFor.h"
#include "keys/X11ErrorTrap.h"
#include "keys/X11Keyboard.h"
#include "keys/X11Windows.h"

namespace fpw {
namespace {

constexpr std::chrono::milliseconds kOwnFocusTimeout{2000};
constexpr std::chrono::milliseconds kActivationTimeout{2000};

bool Contains(const std::vector<Window>& windows, unsigned long window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

struct X11Desktop::Connection {
  explicit Connection(Display* opened)
      : display(opened, &XCloseDisplay), atoms(X11Atoms::Intern(opened)), keyboard(opened) {}

  Display* get() const { return display.get(); }

  // Declared first, closed last: the keyboard puts back what it changed before.
  std::unique_ptr<Display, decltype(&XCloseDisplay)> display;
  X11Atoms atoms;
  X11Keyboard keyboard;
};

X11Desktop::X11Desktop() = default;
X11Desktop::~X11Desktop() = default;

void X11Desktop::SetOwnWindows(std::vector<unsigned long> window_ids) {
  own_windows_ = std::move(window_ids);
}

bool X11Desktop::ActivateWindow(std::string_view title) {
  Connection* connection = Connect();
  if (connection == nullptr) return false;
  Display* display = connection->get();
  X11ErrorTrap trap(display);

  // Step 1: a request made while another program has the focus may be refused or
  // undone by the manager, so this program's own window should hold it first.
  WaitFor([this] { return Focus() == FocusHolder::kThisProgram; }, kOwnFocusTimeout);

  // Step 2: find the window and ask for it.
  activated_window_ = FindWindowByTitle(display, connection->atoms, title);
  if (activated_window_ == None) return false;
  RequestActivation(display, connection->atoms, activated_window_);

  // Step 3: activation is asynchronous; the keys must not go out before it is done.
  return WaitFor([this] { return Focus() == FocusHolder::kTerminal; }, kActivationTimeout);
}

bool X11Desktop::SendKeys(std::u16string_view sequence) {
  Connection* connection = Connect();
  if (connection == nullptr || !connection->keyboard.Available()) return false;
  X11ErrorTrap trap(connection->get());
  return connection->keyboard.Type(ParseKeySequence(sequence));
}

FocusHolder X11Desktop::Focus() {
  Connection* connection = Connect();
  if (connection == nullptr) return FocusHolder::kOtherWindow;
  Display* display = connection->get();
  X11ErrorTrap trap(display);
  const std::vector<Window> chain = FocusChain(display);
  if (activated_window_ != None && Contains(chain, activated_window_)) {
    return FocusHolder::kTerminal;
  }
  const auto is_own = [&](Window window) {
    return Contains(own_windows_, window) ||
           WindowPid(display, connection->atoms, window) == static_cast<unsigned long>(getpid());
  };
  if (std::any_of(chain.begin(), chain.end(), is_own)) return FocusHolder::kThisProgram;
  return FocusHolder::kOtherWindow;
}

X11Desktop::Connection* X11Desktop::Connect() {
  if (connection_ == nullptr && !connect_failed_) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
      connect_failed_ = true;
    } else {
      connection_ = std::make_unique<Connection>(display);
    }
  }
  return connection_.get();
}

}  // namespace fpw
