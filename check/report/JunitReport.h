#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/CaseResult.h"

namespace fpw {

// The JUnit XML report: one test case per operator, failed when any of its cases
// failed, had no answer or was garbled, with one line per such case in its failure (the
// first kMaxRows of them; the CSV report has them all).
class JunitReport {
 public:
  static constexpr std::size_t kMaxRows = 1000;

  void Add(const CaseResult& result);
  // Writes the report; on failure `error` holds the reason.
  bool Save(const std::string& path, double seconds, const std::string& properties,
            std::string& error) const;

 private:
  struct Operator {
    std::uint64_t cases = 0;
    std::uint64_t failed = 0;
    std::vector<std::string> rows;  // of the first failed cases
  };
  std::map<char, Operator> operators_;
};

}  // namespace fpw
