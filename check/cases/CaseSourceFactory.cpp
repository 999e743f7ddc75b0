#include "check/cases/CaseSourceFactory.h"

#include <QString>

#include "core/EdgeCases.h"
#include "core/UniformCases.h"

namespace fpw {
namespace {

EdgeLevel LevelOf(CaseGenerator generator) {
  return generator == CaseGenerator::kLevel1 ? EdgeLevel::kOne : EdgeLevel::kTwo;
}

}  // namespace

std::unique_ptr<CaseSource> MakeCaseSource(CaseGenerator generator, const std::string& ops,
                                           std::uint64_t seed) {
  if (generator != CaseGenerator::kUniform) {
    return std::make_unique<EdgeCases>(LevelOf(generator), ops, seed);
  }
  // The set's characters are code points, however many bytes each takes in UTF-8.
  return std::make_unique<UniformCases>(seed, QString::fromStdString(ops).toStdU32String());
}

std::optional<std::uint64_t> GeneratedCaseCount(CaseGenerator generator, const std::string& ops) {
  if (generator == CaseGenerator::kUniform) return std::nullopt;
  return EdgeCases::CasesPerOperator(LevelOf(generator)) * ops.size();
}

}  // namespace fpw
