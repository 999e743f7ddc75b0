// fpu-check's reading of a unit's byte stream: UnitLineSplitter and the default answer
// rule of AnswerMatcher on arbitrary bytes, cut into chunks at arbitrary places. The
// meanings must not depend on where the stream was cut; a pattern must be a hex token of
// its line (or its lone digit 0 or 1), and no line is longer than the cap.
//
// Input layout: byte 0 seeds the chunk lengths (1 to 32 bytes each); the rest is the
// stream, answering the case 3F800000+40000000.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "check/link/AnswerMatcher.h"
#include "check/link/LineProtocol.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"

namespace {

std::string Meanings(std::string_view stream, std::uint8_t seed) {
  const fpw::AnswerMatcher matcher;
  const auto is_echo = [](std::string_view line) {
    return fpw::HoldsIgnoringCase(line, "3F800000+40000000");
  };
  fpw::UnitLineSplitter splitter;
  std::string meanings;
  fpw::fuzz::ChunkCutter cutter(seed);
  while (!stream.empty()) {
    const std::size_t length = cutter.NextLength(stream.size());
    splitter.Feed(stream.substr(0, length), [&](std::string_view line) {
      FPW_FUZZ_CHECK(line.size() <= fpw::UnitLineSplitter::kMaxLineLength);
      const fpw::LineMeaning meaning = matcher.Read(line, is_echo);
      if (meaning.kind == fpw::LineMeaning::Kind::kPattern) {
        char upper[9];
        if (meaning.lone_digit) {
          FPW_FUZZ_CHECK(meaning.pattern <= 1);
          std::snprintf(upper, sizeof upper, "%u", static_cast<unsigned>(meaning.pattern));
        } else {
          std::snprintf(upper, sizeof upper, "%08X", meaning.pattern);
        }
        std::string folded(line);
        for (char& c : folded) {
          if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        }
        FPW_FUZZ_CHECK(folded.find(upper) != std::string::npos);
        meanings += upper;
      }
      meanings += static_cast<char>('0' + static_cast<int>(meaning.kind));
    });
    stream.remove_prefix(length);
  }
  return meanings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  FPW_FUZZ_CHECK(Meanings(stream, data[0]) == Meanings(stream, 0));
  return 0;
}
