#pragma once

#include <string>

namespace fpw {

// Replaces a file with `text`; false when it cannot be written, with the reason in `error`.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace fpw
