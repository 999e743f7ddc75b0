#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/CaseResult.h"

namespace fpw {

// The JUnit XML report: one test case per operator, failed when any of its cases
// failed, had no answer or was garbled, with one line per such case in its failure.
class JunitReport {
 public:
  void Add(const CaseResult& result);
  // Writes the report; on failure `error` holds the reason.
  bool Save(const std::string& path, double seconds, const std::string& properties,
            std::string& error) const;

 private:
  struct Operator {
    std::uint64_t cases = 0;
    std::vector<std::string> failures;
  };
  std::map<char, Operator> operators_;
};

}  // namespace fpw
