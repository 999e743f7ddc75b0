/*
 * Keeps case numbers as bits in 64-bit words grown on demand, and folds numbers into ranges,
 * storing the first few and counting the rest.
 */
#include "check/run/CaseNumberSet.h"

namespace fpw {

bool CaseNumberSet::Insert(std::uint64_t number) {
  const std::uint64_t word = number / 64;
  const std::uint64_t bit = std::uint64_t{1} << (number % 64);
  // The extra half keeps rising numbers from resizing at every 64th.
  if (word >= words_.size()) words_.resize(word + 1 + words_.size() / 2);
  if ((words_[word] & bit) != 0) return false;
  words_[word] |= bit;
  ++size_;
  if (number > largest_) largest_ = number;
  return true;
}

bool CaseNumberSet::Contains(std::uint64_t number) const {
  const std::uint64_t word = number / 64;
  return word < words_.size() && (words_[word] & (std::uint64_t{1} << (number % 64))) != 0;
}

void CaseRanges::Add(std::uint64_t number) {
  // Without the count, a first number 1 would seem to follow the initial 0 and open no range.
  const bool extends = cases_ > 0 && number == last_ + 1;
  ++cases_;
  last_ = number;
  if (extends) {
    // A ninth range is not in `shown_`, so its numbers must not stretch the eighth.
    if (!shown_.empty() && ranges_ <= kMaxShown) shown_.back().second = number;
    return;
  }
  ++ranges_;
  if (ranges_ <= kMaxShown) shown_.emplace_back(number, number);
}

std::string CaseRanges::Text() const {
  std::string text;
  for (const auto& [first, last] : shown_) {
    if (!text.empty()) text += ", ";
    text += std::to_string(first);
    if (last != first) text += "-" + std::to_string(last);
  }
  if (ranges_ > kMaxShown) {
    text += ", ... (" + std::to_string(ranges_) + " ranges, " + std::to_string(cases_) +
            " cases in all)";
  }
  return text;
}

}  // namespace fpw
