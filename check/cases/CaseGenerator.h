#pragma once

#include <array>
#include <string>
#include <string_view>

namespace fpw {

// Where the cases of a run come from when no vector file gives them.
enum class CaseGenerator {
  kUniform,     // every pattern equally likely
  kLevel1,      // edge-weighted: 46,464 cases for each two-operand operation
  kLevel2,      // edge-weighted: 7,496,192 cases for each two-operand operation
  kExhaustive,  // every operand of one-operand operations
};

// All that is known of one generator: its word in --generator and in a run's manifest, the
// manifest's word when a seed gives it an order of its own (none when empty), and what
// --help says of it (neighbours with one note share it).
struct GeneratorInfo {
  CaseGenerator generator;
  std::string_view name;
  std::string_view shuffled_name;
  std::string_view note;
};

// clang-format off
inline constexpr std::array<GeneratorInfo, 4> kGenerators = {{
    {CaseGenerator::kUniform,    "uniform",    "",                    "default"},
    {CaseGenerator::kLevel1,     "level1",     "",                    "edge-weighted"},
    {CaseGenerator::kLevel2,     "level2",     "",                    "edge-weighted"},
    {CaseGenerator::kExhaustive, "exhaustive", "exhaustive-shuffled",
     "every operand of one-operand operations"},
}};
// clang-format on

constexpr const GeneratorInfo& InfoOf(CaseGenerator generator) {
  return kGenerators[static_cast<std::size_t>(generator)];
}

// The words of --generator, in the order of kGenerators: "uniform level1 level2 exhaustive".
std::string_view GeneratorWords();

// The help line of --generator, each name with its note, the last name on a line of its own:
//   "uniform (default), level1 or level2 (edge-weighted), or\n"
//   "exhaustive (every operand of one-operand operations)."
std::string_view GeneratorHelp();

// The generator as a run's manifest names it: an exhaustive run in the order of its seed is
// another run than one in increasing order.
//   kLevel1 -> "level1"      kExhaustive, seed given -> "exhaustive-shuffled"
std::string_view GeneratorName(CaseGenerator generator, bool seed_given);

}  // namespace fpw
