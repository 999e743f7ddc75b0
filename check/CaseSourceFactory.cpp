/*
 * Picks the generator of a run's cases and works out how many cases it will make. The uniform
 * choice is settled before LevelOf is asked for an edge level, in both functions.
 */
#include "check/CaseSourceFactory.h"

#include <QString>

#include "core/EdgeCases.h"
#include "core/UniformCases.h"

namespace fpw {
namespace {

// Anything but kLevel1 becomes level two, so callers must have dealt with kUniform already.
EdgeLevel LevelOf(CaseGenerator generator) {
  return generator == CaseGenerator::kLevel1 ? EdgeLevel::kOne : EdgeLevel::kTwo;
}

}  // namespace

std::unique_ptr<CaseSource> MakeCaseSource(const RunOptions& options, std::uint64_t seed) {
  if (options.generator != CaseGenerator::kUniform) {
    return std::make_unique<EdgeCases>(LevelOf(options.generator), options.ops, seed);
  }
  // The set's characters are code points, however many bytes each takes in UTF-8.
  return std::make_unique<UniformCases>(seed,
                                        QString::fromStdString(options.ops).toStdU32String());
}

std::optional<std::uint64_t> GeneratedCaseCount(const RunOptions& options) {
  if (options.generator == CaseGenerator::kUniform) return std::nullopt;
  // A repeated operator counts again: "++" at level 1 gives 2 * 46,464 = 92,928.
  return EdgeCases::CasesPerOperator(LevelOf(options.generator)) * options.ops.size();
}

}  // namespace fpw
