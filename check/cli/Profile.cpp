/*
 * Turns a profile's lines into command-line arguments and finds the folder where named profiles
 * live. ProfileArguments stops at the first bad line and then gives nothing, not the arguments
 * read so far.
 */
#include "check/cli/Profile.h"

#include <cstdlib>

namespace fpw {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string ProfileFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config != '\0') return std::string(config) + "/fpu-check/";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.config/fpu-check/";
}

std::optional<std::vector<std::string>> ProfileArguments(LineReader& lines, std::string& error) {
  std::vector<std::string> arguments;
  std::string_view line;
  while (lines.Next(line)) {
    const std::string_view content = Trimmed(line);
    if (content.empty() || content.front() == '#') continue;
    // The first '=' splits the line, so a value may hold more of them: "send = a=b" gives
    // "--send=a=b". Without one, `equals` is npos and the name is the whole line.
    const std::size_t equals = content.find('=');
    const std::string_view name = Trimmed(content.substr(0, equals));
    // The dashes are added below, so "--send = x" is refused here instead of becoming
    // "----send=x".
    if (name.empty() || name.starts_with('-') || name.find(' ') != std::string_view::npos) {
      error =
          std::to_string(lines.line_number()) + ": not 'name = value' with an option's long name";
      return std::nullopt;
    }
    std::string argument = "--" + std::string(name);
    if (equals != std::string_view::npos) {
      argument += "=" + std::string(Trimmed(content.substr(equals + 1)));
    }
    arguments.push_back(std::move(argument));
  }
  if (lines.error()) {
    error = std::to_string(lines.line_number() + 1) + ": " + *lines.error();
    return std::nullopt;
  }
  return arguments;
}

}  // namespace fpw
