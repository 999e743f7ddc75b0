#include <gtest/gtest.h>

#include "check/cases/CaseGenerator.h"

namespace fpw {
namespace {

// The words a seed in an old manifest was saved under must keep naming its generator.
TEST(GeneratorName, ManifestWordsOfEachGenerator) {
  constexpr struct {
    CaseGenerator generator;
    const char* name;
    const char* seeded;
  } kNames[] = {
      {CaseGenerator::kUniform, "uniform", "uniform"},
      {CaseGenerator::kLevel1, "level1", "level1"},
      {CaseGenerator::kLevel2, "level2", "level2"},
      {CaseGenerator::kExhaustive, "exhaustive", "exhaustive-shuffled"},
  };
  for (const auto& row : kNames) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GeneratorName(row.generator, false), row.name);
    EXPECT_EQ(GeneratorName(row.generator, true), row.seeded);
  }
  EXPECT_EQ(GeneratorWords(), "uniform level1 level2 exhaustive");
}

// Neighbours with one note share it; the last generator starts a line of its own.
TEST(GeneratorHelp, NotesFromTheTable) {
  EXPECT_EQ(GeneratorHelp(),
            "uniform (default), level1 or level2 (edge-weighted), or\n"
            "exhaustive (every operand of one-operand operations).");
}

}  // namespace
}  // namespace fpw
