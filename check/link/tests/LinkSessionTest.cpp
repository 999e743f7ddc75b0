#include "check/link/LinkSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace fpw {
namespace {

using namespace std::chrono_literals;
using Clock = LinkSession::Clock;

enum class Fault { kNone, kWrong, kDrop, kGarble, kGarbleThenAnswer, kLate, kTwice };

// A unit on the far side of a session that answers at once, with a fault chosen by the
// count of cases it has received (from 1); a late answer comes only after the next
// timeout. The test steps time itself: to the next line, or else to the deadline.
class SimulatedUnit : public LinkSession::Host {
 public:
  // Case n is (1 + 2(n-1) ulps) + 1, whose sum is 40000000 + n - 1; with `twins` case 2
  // is (1 + 1 ulp) + 1, which rounds to the same sum as case 1.
  SimulatedUnit(const CaseJudge& judge, int cases, std::map<int, Fault> faults,
                bool twins = false)
      : judge_(judge), faults_(std::move(faults)) {
    for (int i = 0; i < cases; ++i) {
      const auto ulps = twins && i == 1 ? 1u : 2 * static_cast<std::uint32_t>(i);
      to_deal_.push_back({0x3F800000u + ulps, '+', 0x3F800000u});
    }
  }

  std::optional<NumberedCase> NextCase() override {
    if (to_deal_.empty()) return std::nullopt;
    const NumberedCase next{++dealt_, to_deal_.front()};
    cases_.push_back(to_deal_.front());
    to_deal_.pop_front();
    return next;
  }

  void Send(std::string_view bytes) override {
    for (std::size_t start = 0; start < bytes.size(); start += 18) {
      const auto test_case = ParseCaseLine(bytes.substr(start, 17));
      ASSERT_TRUE(test_case);
      const auto number = std::find(cases_.begin(), cases_.end(), *test_case) - cases_.begin() + 1;
      sent_order_ += (sent_order_.empty() ? "" : " ") + std::to_string(number);
      const auto it = faults_.find(++received_);
      const Fault fault = it == faults_.end() ? Fault::kNone : it->second;
      const std::uint32_t expected = *judge_.Expected(*test_case);
      char answer[16];
      std::snprintf(answer, sizeof answer, "%08X",
                    fault == Fault::kWrong ? expected ^ 1u : expected);
      switch (fault) {
        case Fault::kDrop: break;
        case Fault::kGarble: output_.push_back("error: busy"); break;
        case Fault::kGarbleThenAnswer:
          output_.push_back("warning: slow");
          output_.push_back(answer);
          break;
        case Fault::kLate: late_.push_back(answer); break;
        case Fault::kTwice:
          output_.push_back(answer);
          output_.push_back(answer);
          break;
        default: output_.push_back(answer); break;
      }
    }
  }

  void Finish(CaseResult result) override { results_[result.number].push_back(result); }

  void Run(LinkSession& session) {
    Clock::time_point now{};
    session.Pump(now);
    for (int steps = 0; !session.Done() && steps < 100000; ++steps) {
      if (!output_.empty()) {
        const std::string line = output_.front();
        output_.pop_front();
        now += 1ms;
        session.OnLine(line, now);
        continue;
      }
      const auto deadline = session.Deadline();
      ASSERT_TRUE(deadline) << "a session that is not done must be waiting for something";
      now = *deadline;
      session.OnTimer(now);
      output_.insert(output_.end(), late_.begin(), late_.end());
      late_.clear();
    }
    ASSERT_TRUE(session.Done());
  }

  // Each case's verdicts, which must be one per case; "P" pass, "F" fail and so on.
  std::string Verdicts() const {
    std::string text;
    for (const auto& [number, rows] : results_) {
      if (rows.size() != 1) return "case " + std::to_string(number) + " has several rows";
      const Verdict verdict = rows.front().verdict;
      text += verdict == Verdict::kPass     ? 'P'
              : verdict == Verdict::kFail   ? 'F'
              : verdict == Verdict::kNoAnswer ? 'N'
              : verdict == Verdict::kGarbled  ? 'G'
                                              : '?';
    }
    return text;
  }

  void CheckRowsMatchTheirCases() const {
    for (const auto& [number, rows] : results_) {
      const CaseResult& row = rows.front();
      EXPECT_EQ(row.test_case, cases_[number - 1]);
      EXPECT_EQ(row.expected, judge_.Expected(row.test_case)) << "case " << number;
    }
  }

  int received() const { return received_; }
  // The numbers of the cases in the order the unit received them.
  const std::string& sent_order() const { return sent_order_; }

 private:
  const CaseJudge& judge_;
  std::map<int, Fault> faults_;
  std::deque<TestCase> to_deal_;
  std::vector<TestCase> cases_;
  std::uint64_t dealt_ = 0;
  int received_ = 0;
  std::string sent_order_;
  std::deque<std::string> output_;
  std::vector<std::string> late_;
  std::map<std::uint64_t, std::vector<CaseResult>> results_;
};

struct SessionCase {
  const char* name;
  int in_flight;
  std::map<int, Fault> faults;  // by the count of cases the unit has received
  std::string verdicts;         // of cases 1 to 10
  std::uint64_t resyncs;
  std::uint64_t reruns;
  bool twins = false;
  const char* sent_order = nullptr;  // checked when given
};

// Ten cases; the faults strike the unit's n-th received case, which after a rerun is no
// longer the n-th case of the run.
TEST(LinkSession, EveryVerdictLandsOnItsCase) {
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  const SessionCase cases[] = {
      {"lock-step, clean", 1, {}, "PPPPPPPPPP", 0, 0},
      {"lock-step, wrong answer", 1, {{4, Fault::kWrong}}, "PPPFPPPPPP", 0, 0},
      {"lock-step, drop", 1, {{4, Fault::kDrop}}, "PPPNPPPPPP", 0, 0},
      {"lock-step, garbled", 1, {{4, Fault::kGarble}}, "PPPGPPPPPP", 0, 0},
      // The line after the garbled one is drained, not taken for case 5.
      {"lock-step, garbled and then answered", 1, {{4, Fault::kGarbleThenAnswer}},
       "PPPGPPPPPP", 0, 0},
      // The late answer to case 4 comes while the session waits for quiet, not as 5's.
      {"lock-step, late answer", 1, {{4, Fault::kLate}}, "PPPNPPPPPP", 0, 0},
      {"pipelined, clean", 4, {}, "PPPPPPPPPP", 0, 0},
      {"pipelined, wrong answers", 4, {{2, Fault::kWrong}, {3, Fault::kWrong}, {9, Fault::kWrong}},
       "PFFPPPPPFP", 0, 0},
      // Answers after the drop shift onto earlier cases and fail: all of it is rerun.
      {"pipelined, drop", 4, {{3, Fault::kDrop}}, "PPPPPPPPPP", 1, 4, false,
       "1 2 3 4 5 6 3 4 5 6 7 8 9 10"},
      {"pipelined, garbled", 4, {{3, Fault::kGarble}}, "PPPPPPPPPP", 1, 4},
      {"pipelined, rerun dropped too", 4, {{3, Fault::kDrop}, {7, Fault::kDrop}}, "PPNPPPPPPP",
       1, 4},
      {"pipelined, wrong answer before a drop", 4, {{3, Fault::kWrong}, {6, Fault::kDrop}},
       "PPFPPPPPPP", 1, 4},
      // Case 2's answer fits case 1 too, so it cannot settle case 1 when 1's is dropped.
      {"pipelined, drop between twins", 4, {{1, Fault::kDrop}}, "PPPPPPPPPP", 1, 4, true,
       "1 2 3 4 1 2 3 4 5 6 7 8 9 10"},
      {"pipelined, last answer dropped", 4, {{10, Fault::kDrop}}, "PPPPPPPPPP", 1, 1},
      // The answers after the repeated one shift onto later cases; the last comes as a
      // line beyond one per case.
      {"pipelined, answer twice", 4, {{3, Fault::kTwice}}, "PPPPPPPPPP", 1, 4, false,
       "1 2 3 4 5 6 7 4 5 6 7 8 9 10"},
      // Case 1's repeated answer fits case 2, so it cannot settle case 2.
      {"pipelined, answer twice between twins", 4, {{1, Fault::kTwice}}, "PPPPPPPPPP", 1, 4,
       true, "1 2 3 4 1 2 3 4 5 6 7 8 9 10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedUnit unit(judge, 10, c.faults, c.twins);
    LinkSession session(unit, judge, "unit", c.in_flight, 100ms, "\r");
    unit.Run(session);
    EXPECT_EQ(unit.Verdicts(), c.verdicts);
    unit.CheckRowsMatchTheirCases();
    EXPECT_EQ(session.counts().resyncs, c.resyncs);
    EXPECT_EQ(session.counts().reruns, c.reruns);
    EXPECT_EQ(session.Unfinished(), 0u);
    if (c.sent_order != nullptr) {
      EXPECT_EQ(unit.sent_order(), c.sent_order);
    }
  }
}

TEST(LinkSession, StopSendsNothingMoreAndLeavesRerunsUnfinished) {
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  SimulatedUnit unit(judge, 10, {{2, Fault::kDrop}});
  LinkSession session(unit, judge, "unit", 4, 100ms, "\r");
  const Clock::time_point start{};
  session.Pump(start);
  ASSERT_EQ(unit.received(), 4);
  session.Stop();
  // Case 1 answers; 3 and 4 shift onto 2 and 3; 4 times out and all but 1 are uncertain.
  session.OnLine("40000000", start + 1ms);
  session.OnLine("40000002", start + 2ms);
  session.OnLine("40000003", start + 3ms);
  session.OnTimer(*session.Deadline());
  EXPECT_TRUE(session.Done());
  EXPECT_EQ(session.Unfinished(), 3u);
  EXPECT_EQ(unit.received(), 4);
  EXPECT_EQ(unit.Verdicts(), "P");
}

}  // namespace
}  // namespace fpw
