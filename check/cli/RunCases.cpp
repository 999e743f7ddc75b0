/*
 * Chooses the cases of a run and describes that choice as text. Without a vector file the cases
 * come from a generator; with one, the file is read and checked whole, then served from memory by
 * VectorCases. Both ways end in a source and a count, and the count may be smaller than what the
 * source holds.
 */
#include "check/cli/RunCases.h"

#include <algorithm>

#include "check/cases/CaseSourceFactory.h"
#include "check/cases/VectorFile.h"
#include "check/cli/ReportCases.h"
#include "check/cli/TextFile.h"
#include "check/report/ReportReader.h"

namespace fpw {
namespace {

// The cases of a vector file, in the file's order.
class VectorCases : public CaseSource {
 public:
  explicit VectorCases(std::vector<VectorCase> cases) : cases_(std::move(cases)) {}

  std::optional<TestCase> Next() override {
    if (next_ == cases_.size()) return std::nullopt;
    return cases_[next_++].test_case;
  }

 private:
  std::vector<VectorCase> cases_;
  std::size_t next_ = 0;
};

}  // namespace

std::string CaseOriginText(const RunOptions& options) {
  if (options.vectors.empty()) {
    switch (options.generator) {
      case CaseGenerator::kUniform:
        return "";
      case CaseGenerator::kLevel1:
        return " generator=level1";
      case CaseGenerator::kLevel2:
        break;
    }
    return " generator=level2";
  }
  std::string text = " vectors=" + options.vectors;
  if (options.expected_from_file) text += " expected=file";
  for (std::size_t i = 0; i < options.only.size(); ++i) {
    text += (i == 0 ? " only=" : ",") + std::string(VerdictName(options.only[i]));
  }
  return text;
}

std::optional<RunCases> MakeRunCases(const RunOptions& options, std::uint64_t seed,
                                     std::string& error) {
  RunCases cases;
  if (options.vectors.empty()) {
    cases.source = MakeCaseSource(options.generator, options.ops, seed);
    cases.count = options.cases;
    // A generator with a total caps the count: asking for 500 cases of 300 gives 300, and asking
    // for no number gives all 300. Without a total, `options.cases` stands as it is.
    const std::optional<std::uint64_t> all = GeneratedCaseCount(options.generator, options.ops);
    if (all) {
      cases.count = options.cases_given ? std::min(options.cases, *all) : *all;
    }
    return cases;
  }

  const std::optional<std::string> text = ReadTextFile(options.vectors, error);
  if (!text) {
    error = options.vectors + ": " + error;
    return std::nullopt;
  }
  const bool report = IsReport(*text);
  if (!options.only.empty() && !report) {
    error = options.vectors + ": --only picks rows of a run's report, and this is none";
    return std::nullopt;
  }
  // The reader gets an operator only when exactly one is chosen; with several there is no single
  // one to pass on.
  std::optional<char> op;
  if (options.ops.size() == 1) op = options.ops[0];
  VectorReadResult read =
      report ? ReadReportCases(*text, options.only) : ReadVectorFile(*text, op);
  if (read.error) {
    error = options.vectors + ":" + std::to_string(read.error->line) + ": " + read.error->message;
    return std::nullopt;
  }
  // An empty selection by --only is no error: a report without matching rows gives a run of 0
  // cases.
  if (read.cases.empty() && options.only.empty()) {
    error = options.vectors + ": no cases";
    return std::nullopt;
  }
  const std::uint64_t all = read.cases.size();
  cases.count = options.cases_given ? std::min(options.cases, all) : all;
  // Copied out before the cases are moved into the source below, which leaves `read.cases`
  // unusable.
  if (options.expected_from_file) {
    for (const VectorCase& vector : read.cases) cases.file_expected.push_back(vector.expected);
  }
  cases.source = std::make_unique<VectorCases>(std::move(read.cases));
  return cases;
}

}  // namespace fpw
