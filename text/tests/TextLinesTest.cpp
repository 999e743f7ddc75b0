#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "text/PrintableText.h"
#include "text/TextLines.h"

namespace fpw {
namespace {

struct Line {
  std::string text;
  bool ended;
  friend bool operator==(const Line&, const Line&) = default;
};

std::vector<Line> AllLines(LineReader& reader) {
  std::vector<Line> lines;
  for (std::string_view line; reader.Next(line);) {
    lines.push_back({std::string(line), reader.line_ended()});
  }
  return lines;
}

std::string WriteTemp(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  return path;
}

// From memory and from a file alike, with lines that cross the reader's chunks.
TEST(LineReader, MemoryAndFileAgree) {
  const std::string long_line(100'000 - 1, 'x');
  const std::string text =
      "\xEF\xBB\xBF"
      "a\r\n\nb\n" +
      long_line.substr(0, 70'000) + "\n" + "tail";
  // A line of 70,000 bytes is over the limit: both stop there with the same error.
  LineReader memory(text);
  std::string error;
  std::optional<LineReader> file = LineReader::Open(WriteTemp("lines.txt", text), error);
  ASSERT_TRUE(file) << error;
  for (LineReader* reader : {&memory, &*file}) {
    EXPECT_EQ(AllLines(*reader), (std::vector<Line>{{"a", true}, {"", true}, {"b", true}}));
    ASSERT_TRUE(reader->error());
    EXPECT_EQ(*reader->error(), "line 4 is longer than 65536 bytes");
  }

  const std::string fits = "a\r\n" + long_line.substr(0, 60'000) + "\nend";
  std::optional<LineReader> fitting = LineReader::Open(WriteTemp("fits.txt", fits), error);
  ASSERT_TRUE(fitting) << error;
  EXPECT_EQ(AllLines(*fitting),
            (std::vector<Line>{{"a", true}, {long_line.substr(0, 60'000), true}, {"end", false}}));
  EXPECT_FALSE(fitting->error());
}

TEST(LineReader, MissingFile) {
  std::string error;
  EXPECT_FALSE(LineReader::Open(::testing::TempDir() + "/no such file", error));
  EXPECT_EQ(error, "No such file or directory");
}

TEST(Printable, ControlBytesEscaped) {
  EXPECT_EQ(EscapeBytes(std::string("3F8\0\x1B[2J\x7F\xC3\xA9", 11)),
            "3F8\\x00\\x1B[2J\\x7F\xC3\xA9");
}

}  // namespace
}  // namespace fpw
