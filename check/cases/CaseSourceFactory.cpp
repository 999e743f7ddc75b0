#include "check/cases/CaseSourceFactory.h"

#include <QString>

#include "check/cases/OperationList.h"
#include "core/cases/CasesInTurn.h"
#include "core/cases/EdgeCases.h"
#include "core/cases/ExhaustiveCases.h"
#include "core/cases/OperationEdgeCases.h"
#include "core/cases/UniformCases.h"
#include "core/cases/UniformOperationCases.h"

namespace fpw {
namespace {

EdgeLevel LevelOf(CaseGenerator generator) {
  return generator == CaseGenerator::kLevel1 ? EdgeLevel::kOne : EdgeLevel::kTwo;
}

// The cases of + - * / in the form of every operation.
class FourOperatorCases : public OperationCaseSource {
 public:
  explicit FourOperatorCases(std::unique_ptr<CaseSource> source) : source_(std::move(source)) {}

  std::optional<OperationCase> Next() override {
    const std::optional<TestCase> test_case = source_->Next();
    if (!test_case) return std::nullopt;
    return FromTestCase(*test_case);
  }

 private:
  std::unique_ptr<CaseSource> source_;
};

}  // namespace

std::unique_ptr<OperationCaseSource> MakeCaseSource(CaseGenerator generator, const std::string& ops,
                                                    std::uint64_t seed, bool seed_given) {
  const bool named = IsNamedOperationList(ops);
  switch (generator) {
    case CaseGenerator::kUniform:
      if (named) return std::make_unique<UniformOperationCases>(seed, OperationsOf(ops));
      // The set's characters are code points, however many bytes each takes in UTF-8.
      return std::make_unique<FourOperatorCases>(
          std::make_unique<UniformCases>(seed, QString::fromStdString(ops).toStdU32String()));
    case CaseGenerator::kExhaustive:
      return std::make_unique<ExhaustiveCases>(
          OperationsOf(ops), seed_given ? std::optional<std::uint64_t>(seed) : std::nullopt);
    case CaseGenerator::kLevel1:
    case CaseGenerator::kLevel2:
      break;
  }
  if (!named) {
    return std::make_unique<FourOperatorCases>(
        std::make_unique<EdgeCases>(LevelOf(generator), ops, seed));
  }
  std::vector<std::unique_ptr<OperationCaseSource>> sources;
  for (const Operation operation : OperationsOf(ops)) {
    sources.push_back(std::make_unique<OperationEdgeCases>(LevelOf(generator), operation, seed));
  }
  return std::make_unique<CasesInTurn>(std::move(sources));
}

std::optional<std::uint64_t> GeneratedCaseCount(CaseGenerator generator, const std::string& ops) {
  std::uint64_t count = 0;
  for (const Operation operation : OperationsOf(ops)) {
    switch (generator) {
      case CaseGenerator::kUniform:
        return std::nullopt;
      case CaseGenerator::kExhaustive:
        count += std::uint64_t{1} << 32;
        break;
      case CaseGenerator::kLevel1:
      case CaseGenerator::kLevel2:
        count += OperationEdgeCases::CaseCount(LevelOf(generator), operation);
        break;
    }
  }
  return count;
}

}  // namespace fpw
