/*
 * Builds the --generator word list, its help text and the manifest names from the kGenerators
 * table alone.
 */
#include "check/cases/CaseGenerator.h"

namespace fpw {
namespace {

// InfoOf indexes the table by enum value, so a misplaced row would name the wrong generator.
constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < kGenerators.size(); ++i) {
    if (static_cast<std::size_t>(kGenerators[i].generator) != i) return false;
  }
  return true;
}
static_assert(InEnumOrder(), "kGenerators lists the generators in the order of the enum");

}  // namespace

std::string_view GeneratorWords() {
  // Built on the first call and kept, so the returned view outlives the call.
  static const std::string words = [] {
    std::string joined;
    for (const GeneratorInfo& info : kGenerators) {
      if (!joined.empty()) joined += ' ';
      joined += info.name;
    }
    return joined;
  }();
  return words;
}

std::string_view GeneratorHelp() {
  static const std::string help = [] {
    std::string text;
    for (std::size_t i = 0; i < kGenerators.size(); ++i) {
      const GeneratorInfo& info = kGenerators[i];
      const bool last = i + 1 == kGenerators.size();
      // The last name is tested first, whatever its note; level2 shares level1's note and gets "
      // or ".
      if (i > 0) text += last ? ", or\n" : kGenerators[i - 1].note == info.note ? " or " : ", ";
      text += info.name;
      // Neighbours' shared note follows the last of them: level1 gets none, level2
      // "(edge-weighted)".
      if (last || kGenerators[i + 1].note != info.note) text += " (" + std::string(info.note) + ")";
    }
    return text + ".";
  }();
  return help;
}

std::string_view GeneratorName(CaseGenerator generator, bool seed_given) {
  const GeneratorInfo& info = InfoOf(generator);
  return seed_given && !info.shuffled_name.empty() ? info.shuffled_name : info.name;
}

}  // namespace fpw
