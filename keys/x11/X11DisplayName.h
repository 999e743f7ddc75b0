#pragma once

#include <string>
#include <string_view>

namespace fpw {

// One name for each X server, whichever way $DISPLAY spells it: the screen is dropped
// (a server's windows are the same on every screen), a local connection has no host,
// and the display number loses its leading zeros.
//   ":60"        -> ":60"
//   ":60.0"      -> ":60"
//   "unix:60.1"  -> ":60"
//   "unix/:060"  -> ":60"
//   "box:3.0"    -> "box:3"
//   "box/tcp:3"  -> "box/tcp:3"   (a protocol other than the local one is kept)
// A name without a colon is given back as it is.
std::string CanonicalDisplayName(std::string_view name);

}  // namespace fpw
