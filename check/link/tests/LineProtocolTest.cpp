/*
 * Checks the path from raw bytes to answers, with UnitLineSplitter and the default AnswerMatcher
 * working together. The splitter joins reads and cuts them into lines, and the matcher then judges
 * each line by itself. The table varies line ends, the places where reads are cut, echoes, prompts
 * and malformed answers, and compares the whole list of answers, so a lost or doubled line shows
 * as well as a misread one.
 */
#include "check/link/AnswerMatcher.h"
#include "check/link/LineProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fpw {
namespace {

// The answers a unit's bytes hold, as "P:HHHHHHHH" for a pattern and "G:line" for a
// garbled line, with 3F800000+40000000 the case sent.
std::vector<std::string> Answers(const std::vector<std::string>& reads) {
  const auto is_echo = [](std::string_view line) {
    return HoldsIgnoringCase(line, "3F800000+40000000");
  };
  // One splitter serves all reads of a case, because it holds the unfinished line between them:
  // "4040" and then "0000\r\n" must give one answer. A new one for each call keeps the table's
  // cases apart.
  UnitLineSplitter splitter;
  std::vector<std::string> answers;
  for (const auto& bytes : reads) {
    splitter.Feed(bytes, [&](std::string_view line) {
      const LineMeaning meaning = AnswerMatcher().Read(line, is_echo);
      // "P:", eight digits and the closing zero take 11 bytes.
      char text[16];
      switch (meaning.kind) {
        // Echoes, prompts and empty lines add nothing to the list, so the table cannot tell a
        // skipped line from one that was never delivered.
        case LineMeaning::Kind::kSkip:
          break;
        case LineMeaning::Kind::kPattern:
          std::snprintf(text, sizeof text, "P:%08X", meaning.pattern);
          answers.push_back(text);
          break;
        case LineMeaning::Kind::kGarbled:
          // The line is only a view during the callback, so its text is copied to outlive it.
          answers.push_back("G:" + std::string(line));
          break;
      }
    });
  }
  return answers;
}

// Each string in `reads` is fed as a separate read, so its boundaries are part of the test.
struct ProtocolCase {
  const char* name;
  std::vector<std::string> reads;
  std::vector<std::string> answers;
};

TEST(LineProtocol, ByteStrings) {
  // A lone CR ends a line at once, and an LF that opens the next read must not produce another
  // answer. A token needs exactly eight digits: seven or nine are garbled, and so are two tokens
  // on one line. In the split endless line, 4000 bytes come from the first read and 96 from the
  // second; the rest is dropped up to the line end, after which the next line reads normally.
  const ProtocolCase cases[] = {
      {"CR LF", {"40400000\r\n"}, {"P:40400000"}},
      {"CR alone", {"40400000\r"}, {"P:40400000"}},
      {"LF alone", {"40400000\n"}, {"P:40400000"}},
      {"two answers, mixed ends", {"40400000\r\n3F800000\n"}, {"P:40400000", "P:3F800000"}},
      {"lower case", {"4040000a\r\n"}, {"P:4040000A"}},
      {"0x in front", {"0x4040000A\r\n"}, {"P:4040000A"}},
      {"words around the token", {"result = 40400000 (ok)\r\n"}, {"P:40400000"}},
      {"unfinished line waits", {"40400000"}, {}},
      {"split in the token", {"4040", "0000\r\n"}, {"P:40400000"}},
      {"split between CR and LF", {"40400000\r", "\n3F800000\r", "\n"},
       {"P:40400000", "P:3F800000"}},
      {"byte by byte", {"4", "0", "4", "0", "0", "0", "0", "0", "\r", "\n"}, {"P:40400000"}},
      {"empty lines", {"\r\n\r\n\n\r40400000\r\n"}, {"P:40400000"}},
      {"echo, then the answer", {"3F800000+40000000\r\n40400000\r\n"}, {"P:40400000"}},
      {"echo in lower case", {"3f800000+40000000\r\n40400000\r\n"}, {"P:40400000"}},
      {"echo after a prompt", {"> 3F800000+40000000\r\n40400000\r\n"}, {"P:40400000"}},
      {"echo and answer split", {"3F800000+4", "0000000\r", "\n4040", "0000\n"}, {"P:40400000"}},
      {"prompt-only lines", {"> \r\n?\r\n--> \n40400000\r\n"}, {"P:40400000"}},
      // Another case's text is no echo of this one: the unit is answering something else.
      {"echo of another case", {"3F800000-40000000\r\n"}, {"G:3F800000-40000000"}},
      {"error line", {"error: overflow\r\n"}, {"G:error: overflow"}},
      {"banner", {"FPU test unit v1.2 ready\r\n40400000\r\n"},
       {"G:FPU test unit v1.2 ready", "P:40400000"}},
      {"seven digits", {"4040000\r\n"}, {"G:4040000"}},
      {"nine digits", {"404000000\r\n"}, {"G:404000000"}},
      {"not hex", {"4040000G\r\n"}, {"G:4040000G"}},
      {"two tokens", {"40400000 3F800000\r\n"}, {"G:40400000 3F800000"}},
      // A runaway line keeps its first 4096 bytes, however it is cut.
      {"endless line", {std::string(4000, 'x'), std::string(5000, 'x') + "\n"},
       {"G:" + std::string(4096, 'x')}},
      {"endless line in one read", {std::string(9000, 'x') + "\n40400000\n"},
       {"G:" + std::string(4096, 'x'), "P:40400000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Answers(c.reads), c.answers);
  }
}

}  // namespace
}  // namespace fpw
