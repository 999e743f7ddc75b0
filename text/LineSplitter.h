#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace fpw {

// Cuts a byte stream into lines, for the stand-in reading fpu-check's cases and fpu-check
// reading a unit's answers. A line ends with CR, with LF, or with the pair CR LF, which is
// one end (so "A\r\nB\n" and "A\rB\r" are both the lines "A", "B"). A line is reported as
// soon as its first end byte arrives; a pair split across two chunks is still one end.
// Lines longer than kMaxLineLength keep only their first kMaxLineLength bytes, so that a
// stream without line ends cannot fill the memory; LastLineCut() tells, while on_line
// runs, whether the line reported was cut so.
class LineSplitter {
 public:
  static constexpr std::size_t kMaxLineLength = 4096;

  // Calls on_line(line, end_offset) for each line that ends in `chunk`, where end_offset
  // is the offset in `chunk` just past the line's end byte; or on_line(line), for a
  // caller that has no use for the offset.
  template <typename OnLine>
  void Feed(std::string_view chunk, OnLine&& on_line) {
    if (chunk.empty()) return;
    std::size_t start = 0;
    if (after_cr_ && chunk.front() == '\n') start = 1;
    after_cr_ = false;
    for (std::size_t i = start; i < chunk.size(); ++i) {
      const char c = chunk[i];
      if (c != '\r' && c != '\n') continue;
      std::size_t end = i + 1;
      if (c == '\r') {
        if (end == chunk.size()) {
          after_cr_ = true;
        } else if (chunk[end] == '\n') {
          ++end;
        }
      }
      const std::string_view tail = chunk.substr(start, i - start);
      if (partial_.empty()) {
        cut_ = tail.size() > kMaxLineLength;
        Report(on_line, tail.substr(0, kMaxLineLength), end);
      } else {
        Keep(tail);
        cut_ = overflowed_;
        Report(on_line, std::string_view(partial_), end);
        partial_.clear();
        overflowed_ = false;
      }
      i = end - 1;
      start = i + 1;
    }
    Keep(chunk.substr(start));
  }

  bool LastLineCut() const { return cut_; }

 private:
  template <typename OnLine>
  static void Report(OnLine& on_line, std::string_view line, std::size_t end) {
    if constexpr (std::is_invocable_v<OnLine&, std::string_view, std::size_t>) {
      on_line(line, end);
    } else {
      on_line(line);
    }
  }

  void Keep(std::string_view bytes) {
    const std::size_t room = kMaxLineLength - partial_.size();
    if (bytes.size() > room) overflowed_ = true;
    partial_.append(bytes.substr(0, room));
  }

  std::string partial_;
  bool after_cr_ = false;
  bool overflowed_ = false;  // the line being gathered lost bytes
  bool cut_ = false;         // the line last reported lost bytes
};

}  // namespace fpw
