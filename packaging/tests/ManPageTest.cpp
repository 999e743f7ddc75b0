// Each program's manual page against the tables its options and words come from: a page
// that misses an option or a value of one of the tables fails here, not in a reader's
// hands.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "check/cli/CheckOptionTable.h"
#include "core/model/ExceptionFlags.h"
#include "core/model/Operation.h"
#include "core/model/Platform.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"
#include "standin/Options.h"
#include "standin/SeededFaults.h"

namespace fpw {
namespace {

// A page's text with roff's escaped minus "\-" as a plain '-'.
std::string PageText(const std::string& name) {
  std::ifstream file(std::string(FPW_PACKAGING_DIR) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  std::string page;
  const std::string raw = text.str();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == '-') continue;
    page += raw[i];
  }
  return page;
}

// The words a page sets in bold: those of its .B, .BR, .RB, .BI and .IB lines, split at
// blanks and punctuation ("near_even,minMag ," gives near_even and minMag).
std::set<std::string> BoldWords(const std::string& page) {
  std::set<std::string> words;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    const std::string macro = line.substr(0, blank);
    if (macro != ".B" && macro != ".BR" && macro != ".RB" && macro != ".BI" && macro != ".IB") {
      continue;
    }
    std::string word;
    for (const char c : line.substr(blank) + ' ') {
      if (std::string_view(" \t\",;:()=[]|").find(c) != std::string_view::npos) {
        if (!word.empty() && word.back() == '.') word.pop_back();
        if (!word.empty()) words.insert(word);
        word.clear();
      } else {
        word += c;
      }
    }
  }
  return words;
}

// Whether the page names "--NAME" on its own, not as the start of a longer option.
bool NamesOption(const std::string& page, std::string_view name) {
  const std::string option = "--" + std::string(name);
  for (std::size_t at = page.find(option); at != std::string::npos;
       at = page.find(option, at + 1)) {
    const std::size_t end = at + option.size();
    const char next = end < page.size() ? page[end] : ' ';
    const bool longer = next == '-' || next == '_' || (next >= 'a' && next <= 'z');
    if (!longer) return true;
  }
  return false;
}

std::vector<std::string_view> Words(std::string_view blank_separated) {
  std::vector<std::string_view> words;
  while (!blank_separated.empty()) {
    const std::size_t blank = std::min(blank_separated.find(' '), blank_separated.size());
    if (blank > 0) words.push_back(blank_separated.substr(0, blank));
    blank_separated.remove_prefix(std::min(blank + 1, blank_separated.size()));
  }
  return words;
}

template <std::size_t N>
std::vector<std::string_view> Listed(const std::array<std::string_view, N>& names) {
  return {names.begin(), names.end()};
}

std::vector<std::string_view> OperationLabels() {
  std::vector<std::string_view> labels;
  for (const OperationInfo& info : kOperations) labels.push_back(OperationLabel(info.operation));
  return labels;
}

std::vector<std::string_view> VerdictNames() {
  std::vector<std::string_view> names;
  for (const VerdictRow& row : kVerdictTable) names.push_back(row.name);
  return names;
}

struct ManPage {
  std::string file;
  std::vector<OptionInfo> options;
  // Tables whose every value the page shows in bold, by what they are.
  std::vector<std::pair<std::string, std::vector<std::string_view>>> tables;
};

std::vector<ManPage> Pages() {
  const auto check_rows = CheckOptionTable();
  const std::vector<std::pair<std::string, std::vector<std::string_view>>> shared = {
      {"operation", OperationLabels()},
      {"rounding", Listed(kRoundingNames)},
      {"reading", Listed(kReadingNames)},
      {"tininess", Listed(kTininessNames)},
      {"int-overflow", Listed(kIntOverflowNames)},
  };
  ManPage check{"fpu-check.1", InfosOf(check_rows), shared};
  check.tables.emplace_back("verdict", VerdictNames());
  ManPage standin{"fpu-standin.1", StandInOptionInfos(), shared};
  standin.tables.emplace_back("seeded fault", Listed(kSeededFaultNames));
  return {check, standin};
}

TEST(ManPage, NamesEveryOptionAndItsWords) {
  for (const ManPage& man : Pages()) {
    SCOPED_TRACE(man.file);
    const std::string page = PageText(man.file);
    ASSERT_FALSE(page.empty()) << "no page";
    const std::set<std::string> bold = BoldWords(page);
    for (const OptionInfo& option : man.options) {
      EXPECT_TRUE(NamesOption(page, option.name)) << "--" << option.name;
      if (option.kind != OptionKind::kWord) continue;
      for (const std::string_view word : Words(option.words)) {
        EXPECT_TRUE(bold.count(std::string(word))) << "--" << option.name << " " << word;
      }
    }
  }
}

TEST(ManPage, ShowsEveryValueOfItsTables) {
  for (const ManPage& man : Pages()) {
    SCOPED_TRACE(man.file);
    const std::set<std::string> bold = BoldWords(PageText(man.file));
    for (const auto& [table, values] : man.tables) {
      for (const std::string_view value : values) {
        EXPECT_TRUE(bold.count(std::string(value))) << table << " " << value;
      }
    }
  }
}

// The checks themselves: an option that only begins a longer one is not named, and a
// value in running text is not shown.
TEST(ManPage, ChecksAreStrict) {
  EXPECT_FALSE(NamesOption("--stall-ms", "stall"));
  EXPECT_TRUE(NamesOption("see --stall-ms.", "stall-ms"));
  const std::set<std::string> bold = BoldWords("with near_even\n.BR minMag ,\n.B odd.\n");
  EXPECT_EQ(bold, (std::set<std::string>{"minMag", "odd"}));
}

}  // namespace
}  // namespace fpw
