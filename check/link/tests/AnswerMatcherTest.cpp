/*
 * Received lines are run through an AnswerMatcher and the meaning is compared as short text, so
 * one string shows the kind, pattern, flags and number together. The main test is a table of
 * expression, flag names and line; the others cover expressions that are refused, lines that are
 * ignored and the parsing of flag names. Error texts are compared whole where their wording
 * matters to the person who typed the expression.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "check/link/AnswerMatcher.h"

namespace fpw {
namespace {

// Anchored at both ends, so a result without its two flag digits does not match: "= 40400000"
// reads as garbled.
constexpr char kWords[] = "^= (?<z>[0-9A-Fa-f]{8}) (?<flags>[0-9A-Fa-f]{2})$";

// A meaning as text: "skip", "garbled", or "P:HHHHHHHH" with " F:FF" and " n:N" where read.
std::string Text(const LineMeaning& meaning) {
  // Skipped and garbled lines return here, so the fields below are read for a pattern alone.
  switch (meaning.kind) {
    case LineMeaning::Kind::kSkip:
      return "skip";
    case LineMeaning::Kind::kGarbled:
      return "garbled";
    case LineMeaning::Kind::kPattern:
      break;
  }
  char text[64];
  std::snprintf(text, sizeof text, "P:%08X", meaning.pattern);
  std::string out = text;
  // Flags and number are printed only where they were read, so a row also fails when one turns up
  // that its line does not give.
  if (meaning.flags) {
    std::snprintf(text, sizeof text, " F:%02X", *meaning.flags);
    out += text;
  }
  if (meaning.number) out += " n:" + std::to_string(*meaning.number);
  return out;
}

TEST(AnswerMatcher, ReceivedLines) {
  struct Row {
    const char* expression;  // nullptr: the default rule
    const char* flag_names;  // nullptr: two hex digits
    const char* line;
    const char* meaning;
  };
  // The bracketed part is optional: "17: 40400000" gives no flags at all, while "[]" gives flags
  // of 00.
  const char* numbered = R"(^(?<n>\d+): (?<z>\w+)(?: \[(?<flags>[^\]]*)\])?$)";
  // Flag names count from the lowest bit, so with NX first "[UF NX]" is 2 + 1 = 03, "[of,nx]" is 4
  // + 1 = 05 and "[NV|DZ]" is 16 + 8 = 18 in hex. Values that do not fit are garbled: nine hex
  // digits exceed 32 bits, and the twenty-digit case number exceeds 64.
  const Row rows[] = {
      {nullptr, nullptr, "40400000", "P:40400000"},
      {nullptr, nullptr, "= 4040000a", "P:4040000A"},
      {nullptr, nullptr, "> ", "skip"},
      {nullptr, nullptr, "", "skip"},
      {nullptr, nullptr, "3f800000+40000000", "skip"},
      {nullptr, nullptr, "error: overflow", "garbled"},
      {kWords, nullptr, "= 40400000 01", "P:40400000 F:01"},
      {kWords, nullptr, "= 7fc00000 10", "P:7FC00000 F:10"},
      {kWords, nullptr, "= 40400000", "garbled"},
      {kWords, nullptr, "40400000", "garbled"},
      {kWords, nullptr, "ADD 3F800000 40000000 RNE", "skip"},
      {kWords, nullptr, "add 3f800000 40000000 rne", "skip"},
      {kWords, nullptr, "OK>", "garbled"},
      {"= (?<z>[0-9A-F]{8})$", nullptr, "ADD 3F800000 40000000 RNE = 40400000", "P:40400000"},
      {"(?<z>0x[0-9A-F]+)", nullptr, "= 0x1F", "P:0000001F"},
      {"(?<z>[0-9A-F]+)", nullptr, "123456789", "garbled"},
      {numbered, "NX,UF,OF,DZ,NV", "17: 40400000", "P:40400000 n:17"},
      {numbered, "NX,UF,OF,DZ,NV", "3: 00000000 [UF NX]", "P:00000000 F:03 n:3"},
      {numbered, "NX,UF,OF,DZ,NV", "3: 7F800000 [of,nx]", "P:7F800000 F:05 n:3"},
      {numbered, "NX,UF,OF,DZ,NV", "3: 7F800000 [NV|DZ]", "P:7F800000 F:18 n:3"},
      {numbered, "NX,UF,OF,DZ,NV", "3: 7F800000 []", "P:7F800000 F:00 n:3"},
      {numbered, "NX,UF,OF,DZ,NV", "3: 7F800000 [INEXACT]", "garbled"},
      {numbered, "NX,UF,OF,DZ,NV", "99999999999999999999: 7F800000", "garbled"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.expression ? row.expression : "default") + " on '" + row.line +
                 "'");
    std::string error;
    // Starts as the default rule for rows with no expression. Parse replaces it, or leaves it
    // empty on failure, which the assertion below catches before it is dereferenced.
    std::optional<AnswerMatcher> matcher = AnswerMatcher();
    if (row.expression != nullptr) {
      std::optional<FlagWords> names;
      if (row.flag_names != nullptr) names = ParseFlagWords(row.flag_names, error);
      matcher = AnswerMatcher::Parse(row.expression, names, error);
    }
    ASSERT_TRUE(matcher) << error;
    // Stands in for the session's knowledge of what was sent, in either form of the case line. An
    // expression that matches wins over the echo: the row ending in "RNE = 40400000" contains the
    // sent line and still reads as a pattern.
    const auto is_echo = [](std::string_view line) {
      return HoldsIgnoringCase(line, "3F800000+40000000") ||
             HoldsIgnoringCase(line, "ADD 3F800000 40000000 RNE");
    };
    EXPECT_EQ(Text(matcher->Read(row.line, is_echo)), row.meaning);
  }
}

TEST(AnswerMatcher, RefusedExpressions) {
  std::string error;
  // The expression is 16 characters long, so the offset in the message is its end, where the
  // parenthesis is missed.
  EXPECT_FALSE(AnswerMatcher::Parse("(?<z>[0-9A-F]{8}", std::nullopt, error));
  EXPECT_EQ(error, "missing closing parenthesis at offset 16");
  EXPECT_FALSE(AnswerMatcher::Parse("(?<result>[0-9A-F]{8})", std::nullopt, error));
  EXPECT_EQ(error, "no group z for the result, as in (?<z>[0-9A-Fa-f]{8})");
  EXPECT_FALSE(
      AnswerMatcher::Parse("(?<z>[0-9A-F]{8})", FlagWords{"a", "b", "c", "d", "e"}, error));
  EXPECT_EQ(error, "flag names given, but no group flags to read them from");
  // This expression names z and flags but has no group n, so only the flags are reported as given.
  const auto matcher = AnswerMatcher::Parse(kWords, std::nullopt, error);
  ASSERT_TRUE(matcher);
  EXPECT_TRUE(matcher->GivesFlags());
  EXPECT_FALSE(matcher->GivesNumber());
}

// Lines the unit logs are left out before any rule reads them, a hex word among them.
TEST(AnswerMatcher, IgnoredLines) {
  std::string error;
  AnswerMatcher matcher;
  // The rule is tied to the start of the line and to whole words, so "error: busy" is not ignored
  // and stays garbled.
  ASSERT_TRUE(matcher.Ignore(R"(^(status|heartbeat)\b)", error)) << error;
  const auto read = [&](const char* line) {
    return Text(matcher.Read(line, [](std::string_view) { return false; }));
  };
  EXPECT_EQ(read("heartbeat 3F800000"), "skip");
  EXPECT_EQ(read("status: busy"), "skip");
  EXPECT_EQ(read("= 3F800000"), "P:3F800000");
  EXPECT_EQ(read("error: busy"), "garbled");
  // A bad expression is refused with the position of its mistake in the message.
  EXPECT_FALSE(matcher.Ignore("(", error));
  EXPECT_NE(error.find("offset"), std::string::npos) << error;
}

TEST(ParseFlagWords, FiveDistinctWords) {
  std::string error;
  EXPECT_EQ(ParseFlagWords("NX,UF,OF,DZ,NV", error), (FlagWords{"NX", "UF", "OF", "DZ", "NV"}));
  // In turn: four names, six names, a name given twice, an empty name, a name with a space in it,
  // and no names.
  for (const char* bad : {"NX,UF,OF,DZ", "NX,UF,OF,DZ,NV,X", "NX,NX,OF,DZ,NV", "NX,UF,,DZ,NV",
                          "N X,UF,OF,DZ,NV", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseFlagWords(bad, error));
  }
}

}  // namespace
}  // namespace fpw
