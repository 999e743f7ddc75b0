#include "check/link/LineProtocol.h"

#include <algorithm>
#include <optional>

#include "core/HexWord.h"

namespace fpw {
namespace {

constexpr std::size_t kCaseLineLength = 17;
constexpr std::size_t kPatternDigits = 8;

bool IsAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The pattern of a token of exactly eight hex digits, with or without a 0x in front.
std::optional<std::uint32_t> TokenPattern(std::string_view token) {
  if (token.size() == kPatternDigits + 2 && token[0] == '0' &&
      (token[1] == 'x' || token[1] == 'X')) {
    token.remove_prefix(2);
  }
  return ParseHexWord(token, kPatternDigits);
}

bool HoldsSentCase(std::string_view line, const std::function<bool(const TestCase&)>& is_sent) {
  for (std::size_t i = 0; i + kCaseLineLength <= line.size(); ++i) {
    const auto test_case = ParseCaseLine(line.substr(i, kCaseLineLength));
    if (test_case && is_sent(*test_case)) return true;
  }
  return false;
}

}  // namespace

void UnitLineSplitter::Feed(std::string_view bytes,
                        const std::function<void(std::string_view)>& on_line) {
  const auto keep = [this](std::string_view more) {
    partial_.append(more.substr(0, kMaxLineLength - std::min(partial_.size(), kMaxLineLength)));
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    if (partial_.empty()) {
      on_line(bytes.substr(start, std::min(i - start, kMaxLineLength)));
    } else {
      keep(bytes.substr(start, i - start));
      on_line(partial_);
      partial_.clear();
    }
    start = i + 1;
  }
  keep(bytes.substr(start));
}

LineMeaning ReadLine(std::string_view line, const std::function<bool(const TestCase&)>& is_sent) {
  // Step 1: lines with no letter or digit are blank lines and prompts.
  bool has_alnum = false;
  for (char c : line) has_alnum = has_alnum || IsAlnum(c);
  if (!has_alnum) return {};

  // Step 2: the unit repeating a case it was sent.
  if (line.size() >= kCaseLineLength && HoldsSentCase(line, is_sent)) return {};

  // Step 3: the one token of eight hex digits is the answer.
  std::optional<std::uint32_t> found;
  int tokens_found = 0;
  for (std::size_t i = 0; i < line.size();) {
    if (!IsAlnum(line[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && IsAlnum(line[end])) ++end;
    if (const auto pattern = TokenPattern(line.substr(i, end - i))) {
      found = pattern;
      ++tokens_found;
    }
    i = end;
  }
  if (tokens_found == 1) return {LineMeaning::Kind::kPattern, *found};
  return {LineMeaning::Kind::kGarbled, 0};
}

}  // namespace fpw
