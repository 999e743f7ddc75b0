// A stand-in for the floating-point unit behind the terminal, for trying the workbench
// without hardware. It reads lines of the form HHHHHHHH<op>HHHHHHHH (eight hex digits in
// either case, one of + - * /, eight hex digits) and answers each with the binary32
// result in eight upper-case hex digits, computed in single precision with rounding to
// nearest even:
//   3F800000+40000000 -> 40400000
//   3f800000/00000000 -> 7F800000
// Any other line is answered with an error line. With --record FILE every line received
// is also appended to FILE, as it arrived, flushed line by line. Run it in a terminal
// window titled "fpu - HyperTerminal" for the workbench to type into.

#include <termios.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kLineLength = 17;
constexpr std::size_t kOperandLength = 8;

std::optional<std::uint32_t> ParseOperand(std::string_view digits) {
  std::uint32_t bits = 0;
  for (char c : digits) {
    int value = 0;
    if (c >= '0' && c <= '9') {
      value = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      value = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      value = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    bits = (bits << 4) | static_cast<std::uint32_t>(value);
  }
  return bits;
}

std::optional<float> Apply(char op, float a, float b) {
  switch (op) {
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    case '/':
      return a / b;
    default:
      return std::nullopt;
  }
}

// The answer to one line, or nullopt when the line is not a test case.
std::optional<std::string> Answer(std::string_view line) {
  if (line.size() != kLineLength) return std::nullopt;
  const std::optional<std::uint32_t> a = ParseOperand(line.substr(0, kOperandLength));
  const std::optional<std::uint32_t> b = ParseOperand(line.substr(kOperandLength + 1));
  if (!a || !b) return std::nullopt;
  const std::optional<float> result =
      Apply(line[kOperandLength], std::bit_cast<float>(*a), std::bit_cast<float>(*b));
  if (!result) return std::nullopt;
  char text[kOperandLength + 1];
  std::snprintf(text, sizeof text, "%08X", std::bit_cast<std::uint32_t>(*result));
  return std::string(text);
}

// On a terminal: a line is delivered when Enter is pressed, the carriage return that a
// terminal sends for Enter arrives as a line feed, and the typed keys are not echoed, so
// that the screen holds only the answers, one per line, ready to be copied in one piece.
void SetUpTerminal() {
  termios settings{};
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &settings) != 0) return;
  settings.c_lflag |= ICANON;
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  settings.c_iflag |= ICRNL;
  tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

}  // namespace

int main(int argc, char** argv) {
  std::FILE* record = nullptr;
  if (argc == 3 && std::strcmp(argv[1], "--record") == 0) {
    record = std::fopen(argv[2], "a");
    if (record == nullptr) {
      std::perror(argv[2]);
      return 1;
    }
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: %s [--record FILE]\n", argv[0]);
    return 2;
  }

  SetUpTerminal();
  std::string line;
  while (std::getline(std::cin, line)) {
    if (record != nullptr) {
      std::fprintf(record, "%s\n", line.c_str());
      std::fflush(record);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::optional<std::string> answer = Answer(line);
    std::cout << (answer ? *answer : "error: expected HHHHHHHH<op>HHHHHHHH") << std::endl;
  }
  if (record != nullptr) std::fclose(record);
  return 0;
}
