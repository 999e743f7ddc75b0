#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/link/LinkSession.h"

namespace fpw {

// A session's host for the tests: it deals its cases in order, numbered from 1, and hands
// each case line the session sends, without its CR, to Receive.
class CaseDealer : public LinkSession::Host {
 public:
  std::optional<NumberedCase> NextCase() override {
    if (dealt_ == cases_.size()) return std::nullopt;
    ++dealt_;
    return NumberedCase{dealt_, cases_[dealt_ - 1]};
  }

  void Send(std::string_view bytes) override {
    while (!bytes.empty()) {
      const std::size_t end = bytes.find('\r');
      Receive(bytes.substr(0, end));
      bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
  }

 protected:
  CaseDealer() = default;
  explicit CaseDealer(std::vector<OperationCase> cases) : cases_(std::move(cases)) {}

  virtual void Receive(std::string_view line) = 0;

  std::vector<OperationCase> cases_;

 private:
  std::uint64_t dealt_ = 0;
};

// The answers of an unstable row, each on its own: its cell joins them with " | ".
inline std::vector<std::string> SplitAnswers(const std::string& cell) {
  std::vector<std::string> answers;
  std::size_t start = 0;
  for (std::size_t bar; (bar = cell.find(" | ", start)) != std::string::npos; start = bar + 3) {
    answers.push_back(cell.substr(start, bar - start));
  }
  answers.push_back(cell.substr(start));
  return answers;
}

}  // namespace fpw
