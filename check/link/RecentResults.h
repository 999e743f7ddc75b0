#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>

namespace fpw {

// How often each expected pattern came among the last `capacity` cases decided: a result
// that recurs, as edge cases give the same few results again and again, is one that a
// wrong answer may equal by chance.
class RecentResults {
 public:
  explicit RecentResults(std::size_t capacity) : capacity_(capacity) {}

  void Add(std::uint32_t pattern) {
    ++counts_[pattern];
    order_.push_back(pattern);
    if (order_.size() <= capacity_) return;
    const auto oldest = counts_.find(order_.front());
    if (--oldest->second == 0) counts_.erase(oldest);
    order_.pop_front();
  }

  std::size_t Count(std::uint32_t pattern) const {
    const auto found = counts_.find(pattern);
    return found == counts_.end() ? 0 : found->second;
  }

 private:
  std::size_t capacity_;
  std::unordered_map<std::uint32_t, std::size_t> counts_;
  std::deque<std::uint32_t> order_;
};

}  // namespace fpw
