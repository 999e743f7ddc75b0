#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/LineSplitter.h"

namespace fpw {
namespace {

// Feeds the chunks and lists each line with the chunk offset past its end: "A@2".
std::vector<std::string> Split(const std::vector<std::string>& chunks) {
  LineSplitter splitter;
  std::vector<std::string> lines;
  for (const std::string& chunk : chunks) {
    splitter.Feed(chunk, [&](std::string_view line, std::size_t end) {
      lines.push_back(std::string(line) + "@" + std::to_string(end));
    });
  }
  return lines;
}

TEST(LineSplitter, EndsAndChunkBoundaries) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"each end", {"A\rB\nC\r\nD"}, {"A@2", "B@4", "C@7"}},
      {"empty lines", {"\n\r\r\n\n\r"}, {"@1", "@2", "@4", "@5", "@6"}},
      {"CR then LF is one end", {"A\r\n\r\n"}, {"A@3", "@5"}},
      {"LF then CR is two", {"A\n\r"}, {"A@2", "@3"}},
      {"pair split across chunks", {"A\r", "\nB\r"}, {"A@2", "B@3"}},
      {"a lone LF after a split pair", {"A\r", "\n", "\n"}, {"A@2", "@1"}},
      {"line across chunks", {"AB", "", "CD", "E\n"}, {"ABCDE@2"}},
      {"no end, no line", {"ABC"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Split(c.chunks), c.lines);
  }
}

TEST(LineSplitter, OverlongLineKeepsItsStart) {
  const std::string long_line(LineSplitter::kMaxLineLength + 100, 'x');
  const std::string expected(LineSplitter::kMaxLineLength, 'x');
  for (const std::vector<std::string>& chunks :
       {std::vector<std::string>{long_line + "\n"},
        std::vector<std::string>{long_line.substr(0, 10), long_line.substr(10) + "\n"}}) {
    const std::vector<std::string> lines = Split(chunks);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find('@')), expected);
  }
}

// A line cut to its start says so while it is reported; the next whole line does not.
TEST(LineSplitter, TellsALineWasCut) {
  const std::string whole(LineSplitter::kMaxLineLength, 'x');
  for (const std::vector<std::string>& chunks :
       {std::vector<std::string>{whole + "y\nok\n"},
        std::vector<std::string>{whole.substr(0, 10), whole.substr(10) + "y\nok\n"}}) {
    LineSplitter splitter;
    std::vector<bool> cut;
    for (const std::string& chunk : chunks) {
      splitter.Feed(chunk, [&](std::string_view) { cut.push_back(splitter.LastLineCut()); });
    }
    EXPECT_EQ(cut, (std::vector<bool>{true, false}));
  }
  LineSplitter splitter;
  bool cut = true;
  splitter.Feed(whole + "\n", [&](std::string_view) { cut = splitter.LastLineCut(); });
  EXPECT_FALSE(cut) << "a line of exactly the longest length is whole";
}

}  // namespace
}  // namespace fpw
