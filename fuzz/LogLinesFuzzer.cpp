// The line splitting of the lower Calculate on arbitrary text, very long lines included.
//
// Input layout: byte 0 is a length n; the rest is little-endian UTF-16 code units, and the
// pasted text is those units repeated until it holds at least 256 * n characters, so that
// a short input without a line break stands for a single line of up to 65,280 characters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "workbench/LogLines.h"

namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";
constexpr std::size_t kLengthStep = 256;

std::size_t CountLineBreaks(std::u16string_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find(kLineBreak); at != std::u16string_view::npos;
       at = text.find(kLineBreak, at + kLineBreak.size())) {
    ++count;
  }
  return count;
}

bool LineBreakAt(std::u16string_view text, std::size_t pos) {
  return text.substr(pos, kLineBreak.size()) == kLineBreak;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::u16string unit = fpw::fuzz::Utf16Units(data, size, 1);
  std::u16string text = unit;
  const std::size_t length = kLengthStep * data[0];
  while (!unit.empty() && text.size() < length) text += unit;

  const std::u16string_view whole(text);
  const auto lines = fpw::SplitLogLines(whole);

  // Every line is a non-empty view into the text, in order, with a CR LF or an end of the
  // text on each side and none inside; together with the CR LF pairs it covers the text.
  std::size_t covered = 0;
  std::size_t next = 0;
  for (const std::u16string_view line : lines) {
    FPW_FUZZ_CHECK(!line.empty());
    FPW_FUZZ_CHECK(line.data() >= whole.data() + next);
    const auto begin = static_cast<std::size_t>(line.data() - whole.data());
    const std::size_t end = begin + line.size();
    FPW_FUZZ_CHECK(end <= whole.size());
    FPW_FUZZ_CHECK(begin == 0 || (begin >= 2 && LineBreakAt(whole, begin - 2)));
    FPW_FUZZ_CHECK(end == whole.size() || LineBreakAt(whole, end));
    FPW_FUZZ_CHECK(line.find(kLineBreak) == std::u16string_view::npos);
    covered += line.size();
    next = end;
  }
  FPW_FUZZ_CHECK(covered + kLineBreak.size() * CountLineBreaks(whole) == whole.size());
  return 0;
}
