#include <gtest/gtest.h>

#include <string>

#include "standin/CaseResponder.h"

namespace fpw {
namespace {

struct Exchange {
  const char* line;
  const char* answer;
};

std::string Answers(const ResponderSettings& settings, std::initializer_list<const char*> lines) {
  CaseResponder responder(settings);
  std::string out;
  for (const char* line : lines) responder.Respond(line, out);
  return out;
}

TEST(CaseResponder, WordsDialect) {
  ResponderSettings settings;
  settings.dialect = Dialect::kWords;
  settings.reading = Reading::kIeee;
  settings.line_end = LineEnd::kLf;
  const Exchange exchanges[] = {
      {"ADD 3F800000 40000000", "= 40400000 00\n"},
      {"div 3f800000 40400000 rtz", "= 3EAAAAAA 01\n"},
      {"DIV 3F800000 40400000 RUP", "= 3EAAAAAB 01\n"},
      {"MUL 7F7FFFFF 40000000 RTZ", "= 7F7FFFFF 05\n"},
      {"MUL 7F7FFFFF 40000000", "= 7F800000 05\n"},
      {"  SUB\t7F800000  7F800000  ", "= 7FC00000 10\n"},
      {"DIV 3F800000 00000000 RMM", "= 7F800000 08\n"},
      {"ADD 3F800000 40000000 RNE X", "error: not a case\n"},
      {"ADD 3F800000 40000000 NEAR", "error: not a case\n"},
      {"MOD 3F800000 40000000", "error: not a case\n"},
      {"3F800000+40000000", "error: not a case\n"},
      {"", ""},
  };
  for (const Exchange& exchange : exchanges) {
    SCOPED_TRACE(exchange.line);
    EXPECT_EQ(Answers(settings, {exchange.line}), exchange.answer);
  }
}

TEST(CaseResponder, WrongFlagsFlipInexactOnTheNthCase) {
  ResponderSettings settings;
  settings.dialect = Dialect::kWords;
  settings.reading = Reading::kIeee;
  settings.line_end = LineEnd::kLf;
  settings.faults.wrong_flags_every = 2;
  EXPECT_EQ(Answers(settings, {"ADD 3F800000 40000000", "junk", "ADD 3F800000 40000000",
                               "DIV 3F800000 40400000"}),
            "= 40400000 00\nerror: not a case\n= 40400000 01\n= 3EAAAAAB 01\n");
}

}  // namespace
}  // namespace fpw
