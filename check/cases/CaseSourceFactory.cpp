#include "check/cases/CaseSourceFactory.h"

#include <QString>

#include "check/cases/OperationList.h"
#include "core/cases/CasesInTurn.h"
#include "core/cases/EdgeCases.h"
#include "core/cases/ExhaustiveCases.h"
#include "core/cases/UniformCases.h"

namespace fpw {
namespace {

// Only meaningful for the two edge-weighted generators; anything but kLevel1 maps to level two.
EdgeLevel LevelOf(CaseGenerator generator) {
  return generator == CaseGenerator::kLevel1 ? EdgeLevel::kOne : EdgeLevel::kTwo;
}

// The operations a uniform set of characters picks from: one for each code point, however
// many bytes it takes in UTF-8, + - * / standing for themselves and every other for +.
std::vector<Operation> PickedFromSet(const std::string& ops) {
  std::vector<Operation> operations;
  for (const char32_t c : QString::fromStdString(ops).toStdU32String()) {
    const std::optional<Operation> operation =
        c < 0x80 ? OperationOfSymbol(static_cast<char>(c)) : std::nullopt;
    operations.push_back(operation.value_or(Operation::kAdd));
  }
  return operations;
}

}  // namespace

std::unique_ptr<OperationCaseSource> MakeCaseSource(CaseGenerator generator, const std::string& ops,
                                                    std::uint64_t seed, bool seed_given) {
  switch (generator) {
    case CaseGenerator::kUniform:
      // A set picks its operator after the operands, as its seeds always have.
      if (IsNamedOperationList(ops)) return std::make_unique<UniformCases>(seed, OperationsOf(ops));
      return std::make_unique<UniformCases>(seed, PickedFromSet(ops),
                                            OperationPick::kAfterOperands);
    case CaseGenerator::kExhaustive:
      return std::make_unique<ExhaustiveCases>(
          OperationsOf(ops), seed_given ? std::optional<std::uint64_t>(seed) : std::nullopt);
    case CaseGenerator::kLevel1:
    case CaseGenerator::kLevel2:
      break;
  }
  return std::make_unique<CasesInTurn>(LevelCases(LevelOf(generator), OperationsOf(ops), seed));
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
        count += EdgeCases::CaseCount(LevelOf(generator), operation);
        break;
    }
  }
  return count;
}

}  // namespace fpw
