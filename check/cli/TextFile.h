#pragma once

#include <optional>
#include <string>

namespace fpw {

// The whole of a file; nothing when it cannot be read, with the reason in `error`
// ("No such file or directory").
std::optional<std::string> ReadTextFile(const std::string& path, std::string& error);

// Replaces a file with `text`; false when it cannot be written, with the reason in `error`.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace fpw
