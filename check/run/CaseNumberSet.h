#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fpw {

// A set of case numbers as one bit each, so that the 30 million cases of a level 2 run
// take under 4 MiB.
class CaseNumberSet {
 public:
  // Adds `number`; false when it was there already.
  bool Insert(std::uint64_t number);
  bool Contains(std::uint64_t number) const;
  std::uint64_t size() const { return size_; }
  // The largest number in the set, 0 when it is empty.
  std::uint64_t largest() const { return largest_; }

 private:
  std::vector<std::uint64_t> words_;
  std::uint64_t size_ = 0;
  std::uint64_t largest_ = 0;
};

// Case numbers written as the ranges they form, numbers given in rising order, for a
// message: 4, 5, 6, 9 -> "4-6, 9". Past `kMaxShown` ranges only their count is kept:
// "4-6, 9, ... (12 ranges, 40 cases in all)".
class CaseRanges {
 public:
  static constexpr std::size_t kMaxShown = 8;

  void Add(std::uint64_t number);
  bool empty() const { return cases_ == 0; }
  std::string Text() const;

 private:
  std::vector<std::pair<std::uint64_t, std::uint64_t>> shown_;
  std::uint64_t ranges_ = 0;
  std::uint64_t cases_ = 0;
  std::uint64_t last_ = 0;
};

}  // namespace fpw
