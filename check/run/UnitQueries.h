#pragma once

#include <string>
#include <vector>

#include "check/link/CaseJudge.h"
#include "check/link/PortDriver.h"
#include "check/link/Transport.h"
#include "core/model/CaseResult.h"
#include "core/model/OperationCase.h"

namespace fpw {

// Asks one unit about a few cases at a time through the run's own driver and session,
// for searches that choose their next cases from the last answers.
class UnitQueries : private CaseFeed {
 public:
  UnitQueries(Transport& transport, const CaseJudge& judge, std::string port,
              LinkSession::Settings settings);

  // The results of the cases, in their order; fewer when the link is lost (LostReason).
  std::vector<CaseResult> Ask(const std::vector<OperationCase>& cases);
  const std::string& LostReason() const { return lost_reason_; }

 private:
  std::optional<NumberedCase> NextCase() override;
  void Finish(CaseResult result) override;

  Transport& transport_;
  const CaseJudge& judge_;
  std::string port_;
  LinkSession::Settings settings_;
  const std::vector<OperationCase>* asked_ = nullptr;
  std::size_t dealt_ = 0;
  std::vector<std::optional<CaseResult>> results_;
  std::string lost_reason_;
};

}  // namespace fpw
