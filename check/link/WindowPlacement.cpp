#include "check/link/WindowPlacement.h"

#include <algorithm>

namespace fpw {
namespace {

using Placement = std::vector<std::optional<PlacedLine>>;
using Fits = std::function<bool(std::size_t, std::size_t)>;

// The places, among those counted in `failing`, that leave the fewest answers failing:
// none where even those leave many failing, since then the lines that fit do so by chance
// and say nothing of the place.
struct Likeliest {
  std::size_t first = 0;
  std::size_t last = 0;
  std::vector<bool> at;  // by place
};

Likeliest FewestFailing(const std::vector<std::size_t>& failing) {
  Likeliest likeliest;
  const std::size_t least = *std::min_element(failing.begin(), failing.end());
  likeliest.at.resize(failing.size());
  if (4 * least > failing.size()) {
    likeliest.last = failing.size() - 1;  // every place alike: nothing is placed
    std::fill(likeliest.at.begin(), likeliest.at.end(), true);
    return likeliest;
  }
  likeliest.first = failing.size();
  for (std::size_t k = 0; k < failing.size(); ++k) {
    if (failing[k] != least) continue;
    likeliest.at[k] = true;
    likeliest.first = std::min(likeliest.first, k);
    likeliest.last = k;
  }
  return likeliest;
}

// Places a failing line on try i where every likeliest place gives it the same line.
void PlaceFailing(Placement& placement, std::size_t i, std::optional<std::size_t> line,
                  const Fits& fits) {
  if (!placement[i] && line && !fits(*line, i)) placement[i] = PlacedLine{*line, true};
}

// One pattern line more than tries. With the extra one at place k, try i has pattern line
// i before k and line i + 1 from k on.
void PlaceAroundExtra(Placement& placement, const std::vector<std::size_t>& patterns,
                      const Fits& fits) {
  const std::size_t tries = placement.size();
  std::vector<std::size_t> later(tries + 1, 0);
  for (std::size_t i = tries; i-- > 0;) later[i] = later[i + 1] + !fits(patterns[i + 1], i);
  std::vector<std::size_t> failing(tries + 1, 0);
  std::size_t before = 0;
  for (std::size_t k = 0; k <= tries; ++k) {
    failing[k] = before + later[k];
    if (k < tries) before += !fits(patterns[k], k);
  }
  const Likeliest likeliest = FewestFailing(failing);
  for (std::size_t i = 0; i < tries; ++i) {
    if (likeliest.first > i) PlaceFailing(placement, i, patterns[i], fits);
    if (likeliest.last <= i) PlaceFailing(placement, i, patterns[i + 1], fits);
  }
}

// One pattern line fewer than tries. With the gap at place k, try i has pattern line i
// before k, none at k, and line i - 1 after it.
void PlaceAroundGap(Placement& placement, const std::vector<WindowLine>& lines,
                    const std::vector<std::size_t>& patterns, const Fits& fits) {
  const std::size_t tries = placement.size();
  std::vector<std::size_t> after(tries + 1, 0);
  for (std::size_t i = tries; i-- > 1;) after[i] = after[i + 1] + !fits(patterns[i - 1], i);
  std::vector<std::size_t> failing(tries, 0);
  std::size_t before = 0;
  for (std::size_t k = 0; k < tries; ++k) {
    failing[k] = before + after[k + 1];
    if (k + 1 < tries) before += !fits(patterns[k], k);
  }
  const Likeliest likeliest = FewestFailing(failing);
  for (std::size_t i = 0; i < tries; ++i) {
    if (likeliest.at[i]) continue;
    if (likeliest.first > i) PlaceFailing(placement, i, patterns[i], fits);
    if (likeliest.last < i) PlaceFailing(placement, i, patterns[i - 1], fits);
  }
  if (likeliest.first != likeliest.last) return;
  const std::size_t gap = likeliest.first;
  const std::size_t from = gap == 0 ? 0 : patterns[gap - 1] + 1;
  const std::size_t to = gap < patterns.size() ? patterns[gap] : lines.size();
  if (to == from + 1) placement[gap] = PlacedLine{from, true};
}

bool EachAfterItsTry(std::size_t tries, const Fits& may_answer) {
  for (std::size_t i = 0; i < tries; ++i) {
    if (!may_answer(i, i)) return false;
  }
  return true;
}

}  // namespace

Placement PlaceLines(std::size_t tries, const std::vector<WindowLine>& lines, bool one_case,
                     bool fill_gaps, const Fits& fits, const Fits& may_answer) {
  std::vector<std::size_t> patterns;
  for (std::size_t j = 0; j < lines.size(); ++j) {
    if (lines[j].pattern) patterns.push_back(j);
  }
  Placement placement(tries);
  if (tries == 0) return placement;
  const bool alike = std::all_of(patterns.begin(), patterns.end(), [&](std::size_t j) {
    return lines[j].text == lines[patterns.front()].text;
  });
  if (patterns.size() == tries || (one_case && !patterns.empty() && alike && patterns.size() < tries)) {
    for (std::size_t i = 0; i < patterns.size(); ++i) placement[i] = PlacedLine{patterns[i]};
  } else if (patterns.size() > tries) {
    const std::size_t extra = patterns.size() - tries;
    for (std::size_t i = 0; i < tries; ++i) {
      bool same = true;
      for (std::size_t k = 1; k <= extra && same; ++k) {
        same = lines[patterns[i + k]].text == lines[patterns[i]].text;
      }
      // The latest of the alike lines: the earlier ones may have come before the try.
      if (same) placement[i] = PlacedLine{patterns[i + extra]};
    }
    if (extra == 1) PlaceAroundExtra(placement, patterns, fits);
  } else if (fill_gaps && lines.size() == tries && EachAfterItsTry(tries, may_answer)) {
    for (std::size_t i = 0; i < tries; ++i) placement[i] = PlacedLine{i};
  } else if (patterns.size() + 1 == tries) {
    PlaceAroundGap(placement, lines, patterns, fits);
  }
  return placement;
}

}  // namespace fpw
