#include "keys/x11/X11TerminalMark.h"

#include <random>

namespace fpw {
namespace {

constexpr char kLivenessPrefix[] = "_FPU_WORKBENCH_";

}  // namespace

std::optional<TerminalMark> ReadTerminalMark(Display* display, const X11Atoms& atoms,
                                             Window window) {
  const std::string text = TextProperty(display, atoms, window, atoms.fpu_workbench_mark);
  const std::size_t space = text.find(' ');
  if (space == std::string::npos || space == 0 || space + 1 == text.size()) return std::nullopt;
  return TerminalMark{text.substr(0, space), text.substr(space + 1)};
}

void WriteTerminalMark(Display* display, const X11Atoms& atoms, Window window,
                       const TerminalMark& mark) {
  const std::string text = mark.token + " " + mark.owner;
  XChangeProperty(display, window, atoms.fpu_workbench_mark, atoms.utf8_string, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}

void EraseTerminalMark(Display* display, const X11Atoms& atoms, Window window) {
  XDeleteProperty(display, window, atoms.fpu_workbench_mark);
}

std::string RandomToken() {
  std::random_device source;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string token;
  for (int i = 0; i < 32; ++i) token += "0123456789abcdef"[digit(source)];
  return token;
}

X11Liveness::X11Liveness(Display* display)
    : display_(display),
      window_(XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, CopyFromParent,
                            InputOnly, CopyFromParent, 0, nullptr)),
      name_(kLivenessPrefix + RandomToken()) {
  XSetSelectionOwner(display_, XInternAtom(display_, name_.c_str(), False), window_, CurrentTime);
  XFlush(display_);
}

X11Liveness::~X11Liveness() { XDestroyWindow(display_, window_); }

bool X11Liveness::Alive(Display* display, const std::string& name) {
  // Only if the atom exists can anyone own a selection of that name.
  const Atom selection = XInternAtom(display, name.c_str(), True);
  return selection != None && XGetSelectionOwner(display, selection) != None;
}

}  // namespace fpw
