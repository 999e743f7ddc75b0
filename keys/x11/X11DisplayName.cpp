#include "keys/x11/X11DisplayName.h"

namespace fpw {

std::string CanonicalDisplayName(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  if (colon == std::string_view::npos) return std::string(name);
  std::string_view host = name.substr(0, colon);
  std::string_view number = name.substr(colon + 1);
  // Step 1: the screen goes.
  if (const std::size_t dot = number.find('.'); dot != std::string_view::npos) {
    number = number.substr(0, dot);
  }
  // Step 2: the local connection is spelt "", "unix" or "unix/".
  if (host == "unix" || host == "unix/" || host == "/") host = {};
  // Step 3: the number as the server reads it.
  while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
  return std::string(host) + ":" + std::string(number);
}

}  // namespace fpw
