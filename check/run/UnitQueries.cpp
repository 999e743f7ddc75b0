/*
 * Puts batches of cases to one unit and returns the results in the order asked. Ask runs a
 * PortDriver with this object as its feed: NextCase deals the cases numbered from 1, Finish files
 * each result under its number, and the event loop turns until the driver is done or the link is
 * lost. A loss is remembered, so later batches return empty at once.
 */
#include "check/run/UnitQueries.h"

#include <QEventLoop>

namespace fpw {

UnitQueries::UnitQueries(Transport& transport, const CaseJudge& judge, std::string port,
                         LinkSession::Settings settings)
    : transport_(transport),
      judge_(judge),
      port_(std::move(port)),
      settings_(std::move(settings)) {}

std::vector<CaseResult> UnitQueries::Ask(const std::vector<OperationCase>& cases) {
  std::vector<CaseResult> answered;
  if (!lost_reason_.empty() || cases.empty()) return answered;
  asked_ = &cases;
  dealt_ = 0;
  results_.assign(cases.size(), std::nullopt);
  // A session per batch: it ends once the batch is answered, and the next one starts
  // clean on the same link.
  PortDriver driver(transport_, *this, judge_, port_, settings_);
  QEventLoop loop;
  driver.Start();
  while (!driver.Done() && !driver.Lost()) loop.processEvents(QEventLoop::WaitForMoreEvents);
  if (driver.Lost()) lost_reason_ = driver.LostReason();
  asked_ = nullptr;
  // Stops at the first gap, even if later cases were answered, so that result i still belongs to
  // case i.
  for (std::optional<CaseResult>& result : results_) {
    if (!result) break;
    answered.push_back(std::move(*result));
  }
  return answered;
}

std::optional<NumberedCase> UnitQueries::NextCase() {
  if (asked_ == nullptr || dealt_ == asked_->size()) return std::nullopt;
  ++dealt_;
  return NumberedCase{dealt_, (*asked_)[dealt_ - 1]};
}

void UnitQueries::Finish(CaseResult result) {
  if (result.number >= 1 && result.number <= results_.size()) {
    results_[result.number - 1] = std::move(result);
  }
}

}  // namespace fpw
