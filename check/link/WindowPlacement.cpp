#include "check/link/WindowPlacement.h"

#include <algorithm>

namespace fpw {
namespace {

using Placement = std::vector<std::optional<std::size_t>>;
using Fits = std::function<bool(std::size_t, std::size_t)>;

bool EachAfterItsTry(std::size_t tries, const Fits& may_answer) {
  for (std::size_t i = 0; i < tries; ++i) {
    if (!may_answer(i, i)) return false;
  }
  return true;
}

// Where every pattern line repeats the one before it or is repeated by the next, as from
// a line that doubles every answer, the lines that are not repeats; otherwise none.
std::vector<std::size_t> Unrepeated(const std::vector<WindowLine>& lines,
                                    const std::vector<std::size_t>& patterns) {
  std::vector<std::size_t> kept;
  for (std::size_t k = 0; k < patterns.size(); ++k) {
    if (lines[patterns[k]].repeats) continue;
    if (k + 1 == patterns.size() || !lines[patterns[k + 1]].repeats) return {};
    kept.push_back(patterns[k]);
  }
  return kept;
}

}  // namespace

Placement PlaceLines(std::size_t tries, const std::vector<WindowLine>& lines, bool one_case,
                     bool fill_gaps, const Fits& may_answer) {
  std::vector<std::size_t> patterns;
  for (std::size_t j = 0; j < lines.size(); ++j) {
    if (lines[j].pattern) patterns.push_back(j);
  }
  Placement placement(tries);
  if (tries == 0) return placement;
  const bool alike = std::all_of(patterns.begin(), patterns.end(), [&](std::size_t j) {
    return lines[j].text == lines[patterns.front()].text;
  });
  if (patterns.size() == tries ||
      (one_case && !patterns.empty() && alike && patterns.size() < tries)) {
    for (std::size_t i = 0; i < patterns.size(); ++i) placement[i] = patterns[i];
  } else if (patterns.size() > tries && Unrepeated(lines, patterns).size() == tries) {
    const std::vector<std::size_t> kept = Unrepeated(lines, patterns);
    for (std::size_t i = 0; i < tries; ++i) placement[i] = kept[i];
  } else if (patterns.size() > tries) {
    const std::size_t extra = patterns.size() - tries;
    for (std::size_t i = 0; i < tries; ++i) {
      bool same = true;
      for (std::size_t k = 1; k <= extra && same; ++k) {
        same = lines[patterns[i + k]].text == lines[patterns[i]].text;
      }
      // The latest of the alike lines: the earlier ones may have come before the try.
      if (same) placement[i] = patterns[i + extra];
    }
  } else if (fill_gaps && lines.size() == tries && EachAfterItsTry(tries, may_answer)) {
    for (std::size_t i = 0; i < tries; ++i) placement[i] = i;
  }
  return placement;
}

}  // namespace fpw
