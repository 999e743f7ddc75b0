#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "check/link/LinkSession.h"
#include "check/link/tests/CaseDealer.h"
#include "core/model/ExpectedOperation.h"
#include "core/model/ResultText.h"

namespace fpw {
namespace {

using namespace std::chrono_literals;
using Clock = LinkSession::Clock;

// Gives the session every line waiting as one read, as the port's driver does: with
// `refill_every` lines, the places freed are filled after each that many lines of a read
// the session allows it for; the lines the unit answers meanwhile belong to the next read.
void FeedRead(LinkSession& session, std::deque<std::string>& output, Clock::time_point now,
              std::size_t refill_every) {
  const std::deque<std::string> read = std::move(output);
  output.clear();
  const bool may_refill = refill_every > 0 && session.MayRefillDuring(read.size());
  std::size_t lines = 0;
  for (const std::string& line : read) {
    session.OnLine(line, now);
    if (may_refill && ++lines % refill_every == 0) session.Refill(now);
  }
  session.Pump(now);
}

enum class Fault {
  kNone,
  kWrong,             // a wrong answer, far from every case's
  kDrop,              // no line
  kGarble,            // "error: busy" instead of the answer
  kGarbleThenAnswer,  // "warning: slow", then the answer
  kLate,              // the answer only after the next timer
  kTwice,             // the answer twice
  kNoteBefore,        // an unasked hex line, then the answer
  kNoteAfter,         // the answer, then an unasked text line
  kBanner,            // a restart: banner, prompt, then the answer
};

// How every answer of the unit is made, whatever the faults.
enum class Answers { kRight, kAllWrong, kAllNaN };

// How the unit serves its lines: each as it reads it, or one at a time while the others
// wait in its input.
enum class Service { kPipelined, kOneAtATime };

// A unit on the far side of a session that answers at once, with a fault chosen by the
// count of cases it has received (from 1). The test steps time itself: to the next line,
// or else to the deadline.
class SimulatedUnit : public LinkSession::Host {
 public:
  // Case n is (1 + 2(n-1) ulps) + 1, whose sum is 40000000 + n - 1; for the NaN unit
  // every case is inf - inf.
  SimulatedUnit(int cases, std::map<int, Fault> faults, Answers answers = Answers::kRight,
                Service service = Service::kPipelined)
      : faults_(std::move(faults)), answers_(answers), service_(service) {
    for (int i = 0; i < cases; ++i) {
      const auto ulps = 2 * static_cast<std::uint32_t>(i);
      const OperationCase test_case =
          answers == Answers::kAllNaN
              ? OperationCase{Operation::kSubtract, {0x7F800000u, 0x7F800000u, 0}}
              : OperationCase{Operation::kAdd, {0x3F800000u + ulps, 0x3F800000u, 0}};
      to_deal_.push_back(test_case);
    }
  }

  std::optional<NumberedCase> NextCase() override {
    if (to_deal_.empty()) return std::nullopt;
    const NumberedCase next{++dealt_, to_deal_.front()};
    to_deal_.pop_front();
    return next;
  }

  void Send(std::string_view bytes) override {
    for (std::size_t start = 0; start < bytes.size(); start += 18) {
      ASSERT_TRUE(ParseCaseLine(bytes.substr(start, 17)));
      // Every case of the NaN unit is the same case; the order of sending tells them apart.
      const std::uint64_t number = NumberOfSent(bytes.substr(start, 17));
      const auto it = faults_.find(++received_);
      const Fault fault = it == faults_.end() ? Fault::kNone : it->second;
      const std::string answer = AnswerOf(number);
      answered_[number].insert(answer);
      std::vector<std::string> group;
      switch (fault) {
        case Fault::kDrop:
          break;
        case Fault::kGarble:
          answered_[number].insert("error: busy");
          group.push_back("error: busy");
          break;
        case Fault::kGarbleThenAnswer:
          group.push_back("warning: slow");
          group.push_back(answer);
          break;
        case Fault::kLate:
          late_.push_back(answer);
          break;
        case Fault::kTwice:
          group.push_back(answer);
          group.push_back(answer);
          break;
        case Fault::kNoteBefore:
          group.push_back("0BADF00D");
          group.push_back(answer);
          break;
        case Fault::kNoteAfter:
          group.push_back(answer);
          group.push_back("temperature 41 C");
          break;
        case Fault::kBanner:
          group.push_back("FPU-3000 build 20261222");
          group.push_back("> ");
          group.push_back(answer);
          break;
        case Fault::kWrong:
          answered_[number].insert(WrongAnswerOf(number));
          group.push_back(WrongAnswerOf(number));
          break;
        case Fault::kNone:
          group.push_back(answer);
          break;
      }
      groups_.push_back(std::move(group));
    }
  }

  void Finish(CaseResult result) override { results_[result.number].push_back(result); }

  // Feeds every line waiting as one read (see FeedRead).
  void Run(LinkSession& session, std::size_t refill_every = 0) {
    Clock::time_point now{};
    session.Pump(now);
    for (int steps = 0; !session.Done() && steps < 100000; ++steps) {
      // A pipelined unit has answered all it has read by the next read; one that serves a
      // line at a time, one line's answer a millisecond.
      while (!groups_.empty() && (service_ == Service::kPipelined || output_.empty())) {
        output_.insert(output_.end(), groups_.front().begin(), groups_.front().end());
        groups_.pop_front();
        if (service_ == Service::kOneAtATime) break;
      }
      if (!output_.empty()) {
        now += 1ms;
        FeedRead(session, output_, now, refill_every);
        continue;
      }
      const auto deadline = session.Deadline();
      ASSERT_TRUE(deadline) << "a session that is not done must be waiting for something";
      now = *deadline;
      session.OnTimer(now);
      if (!late_.empty()) groups_.push_back(std::move(late_));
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
      text += verdict == Verdict::kPass       ? 'P'
              : verdict == Verdict::kFail     ? 'F'
              : verdict == Verdict::kNoAnswer ? 'N'
              : verdict == Verdict::kGarbled  ? 'G'
              : verdict == Verdict::kUnstable ? 'U'
                                              : '?';
    }
    return text;
  }

  // Every row holds lines the unit sent for that very case, or none.
  void CheckEveryRowHoldsItsOwnAnswer() const {
    for (const auto& [number, rows] : results_) {
      const CaseResult& row = rows.front();
      if (row.answer.empty()) continue;
      const auto it = answered_.find(number);
      ASSERT_NE(it, answered_.end()) << "case " << number;
      for (const std::string& answer : SplitAnswers(row.answer)) {
        EXPECT_TRUE(it->second.count(answer)) << "case " << number << " holds " << row.answer;
      }
    }
  }

  int received() const { return received_; }

 private:
  // The case number of a case line: by its operands, or for identical cases by the order
  // in which the session sent them (a rerun is sent again under its own number).
  std::uint64_t NumberOfSent(std::string_view line) {
    if (answers_ != Answers::kAllNaN) {
      const auto test_case = *ParseCaseLine(line);
      return (test_case.operands[0] - 0x3F800000u) / 2 + 1;
    }
    return std::min<std::uint64_t>(static_cast<std::uint64_t>(received_) + 1, dealt_);
  }

  std::string AnswerOf(std::uint64_t number) const {
    if (answers_ == Answers::kAllNaN) return "7FC00000";
    if (answers_ == Answers::kAllWrong) return WrongAnswerOf(number);
    char text[16];
    std::snprintf(text, sizeof text, "%08X", 0x40000000u + static_cast<unsigned>(number) - 1);
    return text;
  }

  // Far from every case's expected pattern, and different for each case.
  static std::string WrongAnswerOf(std::uint64_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", 0x50000000u + static_cast<unsigned>(number));
    return text;
  }

  std::map<int, Fault> faults_;
  Answers answers_;
  Service service_;
  std::deque<OperationCase> to_deal_;
  std::uint64_t dealt_ = 0;
  int received_ = 0;
  std::deque<std::vector<std::string>> groups_;  // answered, one group a line read
  std::deque<std::string> output_;
  std::vector<std::string> late_;
  std::map<std::uint64_t, std::set<std::string>> answered_;
  std::map<std::uint64_t, std::vector<CaseResult>> results_;
};

// The fault on the unit's n-th received line and every one after it that a case's tries
// can reach.
std::map<int, Fault> EveryTryFrom(int first, Fault fault) {
  std::map<int, Fault> faults;
  for (int n = first; n < first + 3 * LinkSession::kLostTries; ++n) faults[n] = fault;
  return faults;
}

struct SessionCase {
  const char* name;
  std::map<int, Fault> faults;  // by the count of cases the unit has received
  std::string verdicts;         // of cases 1 to 10
  Answers answers = Answers::kRight;
};

// Lock-step, and pipelined with reads taken whole or refilled every half window.
constexpr std::pair<int, std::size_t> kWindows[] = {{1, 0}, {1, 1}, {4, 0}, {4, 2}, {8, 0}, {8, 4}};

LinkSession::Settings Window(int in_flight) {
  LinkSession::Settings settings;
  settings.in_flight = in_flight;
  settings.timeout = 100ms;
  return settings;
}

// Ten cases, in lock-step and pipelined; the faults strike the unit's n-th received case,
// which after a rerun is no longer the n-th case of the run. Whatever the fault, a row
// holds only a line the unit sent for its own case, and a correct unit never fails.
TEST(LinkSession, EveryRowHoldsItsOwnCasesAnswer) {
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  const SessionCase cases[] = {
      {"clean", {}, "PPPPPPPPPP"},
      {"wrong answers", {{2, Fault::kWrong}, {3, Fault::kWrong}, {9, Fault::kWrong}}, "PFFPPPPPFP"},
      {"drop", {{4, Fault::kDrop}}, "PPPPPPPPPP"},
      {"drop on the rerun too", {{4, Fault::kDrop}, {5, Fault::kDrop}}, "PPPPPPPPPP"},
      // Garbled once and then right: both answers show.
      {"garbled", {{4, Fault::kGarble}}, "PPPUPPPPPP"},
      {"garbled and then answered", {{4, Fault::kGarbleThenAnswer}}, "PPPPPPPPPP"},
      {"late answer", {{4, Fault::kLate}}, "PPPPPPPPPP"},
      {"answer twice", {{3, Fault::kTwice}}, "PPPPPPPPPP"},
      {"unasked hex line before an answer", {{5, Fault::kNoteBefore}}, "PPPPPPPPPP"},
      {"unasked text line after an answer", {{5, Fault::kNoteAfter}}, "PPPPPPPPPP"},
      {"banner and prompt after a restart", {{6, Fault::kBanner}}, "PPPPPPPPPP"},
      {"a drop and a duplicate in one window",
       {{3, Fault::kDrop}, {5, Fault::kTwice}},
       "PPPPPPPPPP"},
      {"a duplicate and a drop in one window",
       {{3, Fault::kTwice}, {5, Fault::kDrop}},
       "PPPPPPPPPP"},
      {"wrong answer before a drop", {{3, Fault::kWrong}, {6, Fault::kDrop}}, "PPFPPPPPPP"},
      {"a wrong answer, then an answer twice",
       {{3, Fault::kWrong}, {4, Fault::kTwice}},
       "PPFPPPPPPP"},
      {"every answer wrong", {}, "FFFFFFFFFF", Answers::kAllWrong},
      {"every answer NaN", {}, "PPPPPPPPPP", Answers::kAllNaN},
      {"every answer wrong, one dropped", {{4, Fault::kDrop}}, "FFFFFFFFFF", Answers::kAllWrong},
      {"every answer wrong, one twice", {{4, Fault::kTwice}}, "FFFFFFFFFF", Answers::kAllWrong},
      // Garbled twice alike: that is its answer.
      {"garbled on every try", {{4, Fault::kGarble}, {5, Fault::kGarble}}, "PPPGPPPPPP"},
      {"no answer on any try", EveryTryFrom(4, Fault::kDrop), "PPPNPPPPPP"},
  };
  for (const Service service : {Service::kPipelined, Service::kOneAtATime}) {
    for (const auto& [in_flight, refill_every] : kWindows) {
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", in flight " + std::to_string(in_flight) +
                     ", refilled every " + std::to_string(refill_every) + " lines" +
                     (service == Service::kOneAtATime ? ", one line at a time" : ""));
        // A fault by received count needs the same order of sending in every mode to hit
        // the same case; the multi-try faults hold only in lock-step.
        const bool lock_step_only = std::string(c.name) == "garbled on every try" ||
                                    std::string(c.name) == "no answer on any try";
        if (lock_step_only && in_flight != 1) continue;
        SimulatedUnit unit(10, c.faults, c.answers, service);
        LinkSession session(unit, judge, "unit", Window(in_flight));
        unit.Run(session, refill_every);
        unit.CheckEveryRowHoldsItsOwnAnswer();
        EXPECT_EQ(session.Unfinished(), 0u);
        EXPECT_EQ(unit.Verdicts(), c.verdicts);
      }
    }
  }
}

// A unit whose every answer is wrong is not slowed down: no case is sent twice and the
// session waits only once, at the end, for the quiet that proves the count.
TEST(LinkSession, WrongAnswersDoNotStallThePipeline) {
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  SimulatedUnit unit(200, {}, Answers::kAllWrong);
  LinkSession session(unit, judge, "unit", Window(8));
  unit.Run(session);
  EXPECT_EQ(unit.received(), 200);
  EXPECT_EQ(session.counts().resyncs, 0u);
  EXPECT_EQ(unit.Verdicts(), std::string(200, 'F'));
}

// A lost line costs its case a try and nothing more; a case whose every try is lost ends
// no-answer, with the reason counted. Each try after the first was a rerun, the first of
// each silence after a timeout and the rest after the patience took the try as lost.
TEST(LinkSession, RerunsCountTheirTriesAndReasons) {
  struct Scenario {
    std::map<int, Fault> faults;
    int tries_of_4;
    std::uint64_t no_line;
  };
  const Scenario scenarios[] = {
      {{{4, Fault::kDrop}, {5, Fault::kDrop}, {6, Fault::kDrop}}, 4, 0},
      {EveryTryFrom(4, Fault::kDrop), 3 * LinkSession::kLostTries, 1},
  };
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  for (const Scenario& scenario : scenarios) {
    SimulatedUnit unit(10, scenario.faults);
    std::map<std::uint64_t, int> tries;
    struct Recorder : LinkSession::Host {
      SimulatedUnit& unit;
      std::map<std::uint64_t, int>& tries;
      Recorder(SimulatedUnit& u, std::map<std::uint64_t, int>& t) : unit(u), tries(t) {}
      std::optional<NumberedCase> NextCase() override { return unit.NextCase(); }
      void Send(std::string_view bytes) override { unit.Send(bytes); }
      void Finish(CaseResult result) override {
        tries[result.number] = result.tries;
        unit.Finish(result);
      }
    } recorder(unit, tries);
    LinkSession recorded(recorder, judge, "unit", Window(1));
    unit.Run(recorded);
    EXPECT_EQ(tries[4], scenario.tries_of_4);
    EXPECT_EQ(tries[3], 1);
    const LinkSession::Counts& counts = recorded.counts();
    const auto by = [&](LinkSession::RerunReason reason) {
      return counts.reruns_by[static_cast<int>(reason)];
    };
    EXPECT_GE(by(LinkSession::RerunReason::kTimeout), 1u);
    EXPECT_EQ(by(LinkSession::RerunReason::kTimeout) + by(LinkSession::RerunReason::kLostLine),
              static_cast<std::uint64_t>(scenario.tries_of_4 - 1));
    EXPECT_EQ(counts.silent_by[static_cast<int>(LinkSession::SilenceReason::kNoLine)],
              scenario.no_line);
  }
}

TEST(LinkSession, StopSendsNothingMoreAndLeavesDoubtfulCasesUnfinished) {
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  SimulatedUnit unit(10, {{2, Fault::kDrop}});
  LinkSession session(unit, judge, "unit", Window(4));
  const Clock::time_point start{};
  session.Pump(start);
  ASSERT_EQ(unit.received(), 4);
  session.Stop(start);
  // Case 1 answers, and 3's answer fits 3 alone: both stand. 2 had no line and 4 none
  // within the settle time: they stay unfinished.
  session.OnLine("40000000", start + 1ms);
  session.OnLine("40000002", start + 2ms);
  while (!session.Done()) session.OnTimer(*session.Deadline());
  EXPECT_EQ(session.Unfinished(), 2u);
  EXPECT_EQ(unit.received(), 4);
  EXPECT_EQ(unit.Verdicts(), "PP");
}

// Lines that never stop and no answer: the session gives up after a bounded wait, with
// the reason. Log lines read as garbled answers, a heartbeat's hex word as answers beyond
// one per case.
TEST(LinkSession, GivesUpOnALineThatIsNeverQuiet) {
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  const std::pair<const char*, const char*> lines[] = {
      {"log: still alive",
       "every line from the unit is garbled: the first was \"log: still alive\""},
      {"3F800000", "never quiet"},
  };
  for (const auto& [line, reason] : lines) {
    SCOPED_TRACE(line);
    SimulatedUnit unit(1000, {});
    LinkSession session(unit, judge, "unit", Window(1));
    Clock::time_point now{};
    session.Pump(now);
    for (int tick = 0; tick < 10000 && !session.Done(); ++tick) {
      now += 20ms;
      session.OnLine(line, now);
      if (const auto deadline = session.Deadline(); deadline && *deadline <= now) {
        session.OnTimer(now);
      }
    }
    ASSERT_TRUE(session.Done());
    EXPECT_NE(session.failure().find(reason), std::string::npos) << session.failure();
    EXPECT_LE(now, Clock::time_point{} + LinkSession::kQuietLimit * session.SettleTime() + 1s);
  }
}

// A line longer than the longest kept is garbled, whatever its start holds, and the cell
// says it was cut; the case goes again and shows both answers.
TEST(LinkSession, ACutLineIsGarbled) {
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  SimulatedUnit unit(1, {});
  struct Rows : LinkSession::Host {
    SimulatedUnit& unit;
    std::vector<CaseResult> rows;
    explicit Rows(SimulatedUnit& u) : unit(u) {}
    std::optional<NumberedCase> NextCase() override { return unit.NextCase(); }
    void Send(std::string_view) override {}
    void Finish(CaseResult result) override { rows.push_back(std::move(result)); }
  } host(unit);
  LinkSession session(host, judge, "unit", Window(1));
  Clock::time_point now{};
  session.Pump(now);
  session.OnLine("40000000 and then junk", now += 1ms, /*cut=*/true);
  while (!session.Done() && host.rows.empty()) {
    now = *session.Deadline();
    session.OnTimer(now);
    session.OnLine("40000000", now += 1ms);
    session.Pump(now);
  }
  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0].verdict, Verdict::kUnstable);
  EXPECT_NE(host.rows[0].answer.find("[cut: longer than 4096 bytes] | 40000000"), std::string::npos)
      << host.rows[0].answer;
}

// A unit that echoes each case's number: its answers, in any order, go to the cases they
// name, and a number that names no case waiting decides nothing. Rows still leave in order.
TEST(LinkSession, NumberedAnswersGoToTheirOwnCases) {
  class Recorder : public LinkSession::Host {
   public:
    std::optional<NumberedCase> NextCase() override {
      if (dealt_ == 4) return std::nullopt;
      ++dealt_;
      return NumberedCase{
          dealt_, OperationCase{
                      Operation::kAdd,
                      {0x3F800000u + 2 * static_cast<std::uint32_t>(dealt_ - 1), 0x3F800000u, 0}}};
    }
    void Send(std::string_view bytes) override { sent += bytes; }
    void Finish(CaseResult result) override { rows.push_back(std::move(result)); }
    std::string sent;
    std::vector<CaseResult> rows;

   private:
    std::uint64_t dealt_ = 0;
  };
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  std::string error;
  LinkSession::Settings settings = Window(4);
  settings.line_end = "\n";
  settings.dialect.format = *CaseLineFormat::Parse("#{n} {a}{op}{b}", UnitWords(), {}, {}, error);
  settings.dialect.answers =
      *AnswerMatcher::Parse(R"(^#(?<n>\d+) = (?<z>\w+)$)", std::nullopt, error);
  Recorder unit;
  LinkSession session(unit, judge, "unit", settings);
  const Clock::time_point start{};
  session.Pump(start);
  EXPECT_EQ(unit.sent,
            "#1 3F800000+3F800000\n#2 3F800002+3F800000\n#3 3F800004+3F800000\n"
            "#4 3F800006+3F800000\n");
  session.OnLine("#3 = 40000002", start + 1ms);
  session.OnLine("#9 = 40000002", start + 2ms);
  session.OnLine("#1 = 40000000", start + 3ms);
  session.OnLine("#4 = 40000004", start + 4ms);
  session.OnLine("#2 = 40000001", start + 5ms);
  session.Pump(start + 5ms);
  EXPECT_TRUE(session.Done());
  EXPECT_EQ(session.counts().extra_lines, 1u);
  std::string order;
  for (const CaseResult& row : unit.rows) {
    order += std::to_string(row.number) + ":" + std::string(VerdictName(row.verdict)) + " ";
  }
  EXPECT_EQ(order, "1:pass 2:pass 3:pass 4:fail ");
}

// After timeouts, a case still takes no answer that names another.
TEST(LinkSession, RetriedCaseIgnoresAnswersNumberedForOtherCases) {
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  std::string error;
  LinkSession::Settings settings = Window(1);
  settings.dialect.format = *CaseLineFormat::Parse("#{n} {a}{op}{b}", UnitWords(), {}, {}, error);
  settings.dialect.answers =
      *AnswerMatcher::Parse(R"(^#(?<n>\d+) = (?<z>\w+)$)", std::nullopt, error);
  struct OneCase : LinkSession::Host {
    std::optional<NumberedCase> NextCase() override {
      if (dealt) return std::nullopt;
      dealt = true;
      return NumberedCase{1, OperationCase{Operation::kAdd, {0x3F800000u, 0x3F800000u, 0}}};
    }
    void Send(std::string_view) override {}
    void Finish(CaseResult result) override { rows.push_back(std::move(result)); }
    bool dealt = false;
    std::vector<CaseResult> rows;
  } unit;
  LinkSession session(unit, judge, "unit", settings);
  Clock::time_point now{};
  session.Pump(now);
  for (int timeouts = 0; timeouts < 2; ++timeouts) {
    now = *session.Deadline();
    session.OnTimer(now);
  }
  ASSERT_TRUE(unit.rows.empty());
  session.OnLine("#7 = 12345678", now + 1ms);
  session.OnLine("#1 = 40000000", now + 2ms);
  while (!session.Done()) session.OnTimer(*session.Deadline());
  ASSERT_EQ(unit.rows.size(), 1u);
  EXPECT_EQ(unit.rows[0].verdict, Verdict::kPass);
  EXPECT_EQ(unit.rows[0].tries, 2);
  EXPECT_EQ(session.counts().extra_lines, 1u);
}

// A unit of every result kind that answers each line from the model, dropping or
// repeating its answer to the n-th line it receives, as `faults` say.
class ModelUnit : public CaseDealer {
 public:
  ModelUnit(std::vector<OperationCase> cases, std::map<int, Fault> faults)
      : CaseDealer(std::move(cases)), faults_(std::move(faults)) {}

  void Receive(std::string_view line) override {
    const std::optional<OperationCase> test_case = ParseOperationLine(line);
    ASSERT_TRUE(test_case) << line;
    std::uint32_t result =
        *ExpectedOperation(*test_case, Reading::kIeee, Rounding::kNearEven).pattern;
    if (always_wrong_ && *test_case == *always_wrong_) result ^= 1u;
    if (wrong_once_ && *test_case == wrong_once_->first) {
      result = wrong_once_->second;
      wrong_once_.reset();
    }
    const std::string answer = FormatResult(test_case->operation, result);
    const auto fault = faults_.find(++received_);
    if (fault != faults_.end() && fault->second == Fault::kDrop) return;
    output_.push_back(answer);
    if (fault != faults_.end() && fault->second == Fault::kTwice) output_.push_back(answer);
  }

  void Finish(CaseResult result) override {
    verdicts_[result.number] += VerdictName(result.verdict);
  }

  void Run(LinkSession& session, std::size_t refill_every = 0) {
    Clock::time_point now{};
    session.Pump(now);
    for (int steps = 0; !session.Done() && steps < 100000; ++steps) {
      now += 1ms;
      if (output_.empty()) {
        ASSERT_TRUE(session.Deadline());
        now = *session.Deadline();
        session.OnTimer(now);
        continue;
      }
      FeedRead(session, output_, now, refill_every);
    }
    ASSERT_TRUE(session.Done());
  }

  // The unit gets this case wrong every time it is asked (its last bit flipped).
  void AlwaysWrongOn(const OperationCase& test_case) { always_wrong_ = test_case; }
  // The first time it is asked this case, the unit answers `result`.
  void WrongOnceAs(const OperationCase& test_case, std::uint32_t result) {
    wrong_once_ = std::make_pair(test_case, result);
  }

  // Each case's verdicts, joined: "pass" for a case judged once and passed.
  const std::map<std::uint64_t, std::string>& verdicts() const { return verdicts_; }

 private:
  std::map<int, Fault> faults_;
  std::optional<OperationCase> always_wrong_;
  std::optional<std::pair<OperationCase, std::uint32_t>> wrong_once_;
  int received_ = 0;
  std::deque<std::string> output_;
  std::map<std::uint64_t, std::string> verdicts_;
};

// Comparisons answer 0 or 1 and conversions often the same integer, so their answers fit
// their neighbours by chance: a lost or repeated line among them must still never blame a
// correct unit.
TEST(LinkSession, AnswersThatManyCasesShareNeverBlameACorrectUnit) {
  std::vector<OperationCase> cases;
  for (const char* line :
       {"lt 3F800000 40000000", "lt 40000000 3F800000", "eq 3F800000 3F800000", "f2i 00000000",
        "f2i 7FC00000", "sqrt 40800000", "le 7FC00000 3F800000", "fma 3F800000 40000000 40400000",
        "f2u BF800000", "eq_signaling 00000000 80000000", "i2f 00000003",
        "max 7FC00000 3F800000"}) {
    cases.push_back(*ParseOperationLine(line));
  }
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  const std::map<int, Fault> fault_sets[] = {
      {}, {{2, Fault::kDrop}}, {{3, Fault::kTwice}}, {{4, Fault::kDrop}, {8, Fault::kTwice}}};
  for (const auto& [in_flight, refill_every] : kWindows) {
    for (const auto& faults : fault_sets) {
      SCOPED_TRACE("in flight " + std::to_string(in_flight) + ", refilled every " +
                   std::to_string(refill_every) + ", " + std::to_string(faults.size()) + " faults");
      ModelUnit unit(cases, faults);
      LinkSession session(unit, judge, "unit", Window(in_flight));
      unit.Run(session, refill_every);
      EXPECT_EQ(session.Unfinished(), 0u);
      ASSERT_EQ(unit.verdicts().size(), cases.size());
      for (const auto& [number, verdicts] : unit.verdicts()) {
        EXPECT_EQ(verdicts, "pass") << "case " << number;
      }
    }
  }
}

// A wrong answer, given once, that equals the next case's result, a result that came
// before in the run, as edge cases give the same few results again and again: the line
// is the wrong answer of its own case, not a sign that its case's answer was lost.
TEST(LinkSession, AWrongAnswerEqualToTheNextResultShows) {
  std::vector<OperationCase> cases;
  for (const char* line : {"40000000+40400000", "40400000+3F800000", "3FC00000+3FC00000",
                           "40800000+3F800000", "41000000+3F800000", "41200000+3F800000"}) {
    cases.push_back(*ParseOperationLine(line));
  }
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  for (const auto& [in_flight, refill_every] : kWindows) {
    SCOPED_TRACE("in flight " + std::to_string(in_flight) + ", refilled every " +
                 std::to_string(refill_every));
    ModelUnit unit(cases, {});
    // 1.5 + 1.5 answered as 5, the result of the first case and of the one after it.
    unit.WrongOnceAs(cases[2], 0x40A00000u);
    LinkSession session(unit, judge, "unit", Window(in_flight));
    unit.Run(session, refill_every);
    ASSERT_EQ(unit.verdicts().size(), cases.size());
    for (const auto& [number, verdicts] : unit.verdicts()) {
      if (number == 3) {
        EXPECT_TRUE(verdicts == "fail" || verdicts == "unstable") << verdicts;
      } else {
        EXPECT_EQ(verdicts, "pass") << "case " << number;
      }
    }
  }
}

// A line that gives every answer twice: each window is doubled, the repeats are the extra
// lines, and no case needs to go again, answers that tell no case among them.
TEST(LinkSession, ALineThatDoublesEveryAnswerSendsNothingAgain) {
  std::vector<OperationCase> cases;
  std::map<int, Fault> every_line;
  for (std::uint32_t i = 0; i < 40; ++i) {
    // Every third result a zero, which tells no case, so that the count places lines.
    const std::uint32_t a = 0x3F800000u + (i << 8);
    cases.push_back({i % 3 == 0 ? Operation::kSubtract : Operation::kAdd,
                     {a, i % 3 == 0 ? a : 0x40000000u + (i << 12), 0}});
    every_line[static_cast<int>(i) + 1] = Fault::kTwice;
  }
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  for (const auto& [in_flight, refill_every] : kWindows) {
    if (in_flight == 1) continue;  // lock-step has one line waiting, never a window
    SCOPED_TRACE("in flight " + std::to_string(in_flight) + ", refilled every " +
                 std::to_string(refill_every));
    ModelUnit unit(cases, every_line);
    LinkSession session(unit, judge, "unit", Window(in_flight));
    unit.Run(session, refill_every);
    ASSERT_EQ(unit.verdicts().size(), cases.size());
    for (const auto& [number, verdicts] : unit.verdicts()) {
      EXPECT_EQ(verdicts, "pass") << "case " << number;
    }
    EXPECT_EQ(session.counts().reruns, 0u);
  }
}

// After a lost line every 0 or 1 comes one case early, and half of them fit the case they
// land on: none of those may pass a case the unit gets wrong.
TEST(LinkSession, ComparisonsAfterALostLineNeverPassAWrongAnswer) {
  std::vector<OperationCase> cases;
  for (const char* line :
       {"lt 3F800000 40000000", "lt 40000000 3F800000", "lt 40400000 3F800000",
        "lt 3F800000 40400000", "le 3F800000 3F800000", "eq 3F800000 40000000"}) {
    cases.push_back(*ParseOperationLine(line));
  }
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  for (const auto& [in_flight, refill_every] : kWindows) {
    SCOPED_TRACE("in flight " + std::to_string(in_flight) + ", refilled every " +
                 std::to_string(refill_every));
    ModelUnit unit(cases, {{1, Fault::kDrop}});
    unit.AlwaysWrongOn(cases[1]);
    LinkSession session(unit, judge, "unit", Window(in_flight));
    unit.Run(session, refill_every);
    ASSERT_EQ(unit.verdicts().size(), cases.size());
    for (const auto& [number, verdicts] : unit.verdicts()) {
      EXPECT_EQ(verdicts, number == 2 ? "fail" : "pass") << "case " << number;
    }
  }
}

// Cases in flight may share a result, so a line that fits its own case may be another's:
// the repeat of the answer before, or after lost lines the answer to a later case. Such a
// line never passes a case whose own answer is wrong.
TEST(LinkSession, AnotherCasesAnswerOfTheSameResultNeverPassesACase) {
  struct Scenario {
    const char* name;
    std::vector<const char*> lines;  // the results, in order: 40000000, 40400000, 40000000
    std::map<int, Fault> faults;
    std::size_t always_wrong;  // the case, from 0, that the unit always gets wrong
  };
  const Scenario scenarios[] = {
      {"the first answer repeated",
       {"sqrt 40800000", "fma 3F800000 40000000 00000000"},
       {{1, Fault::kTwice}},
       1},
      {"the first two answers lost",
       {"sqrt 40800000", "sqrt 41100000", "fma 3F800000 40000000 00000000"},
       {{1, Fault::kDrop}, {2, Fault::kDrop}},
       0},
  };
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  for (const Scenario& scenario : scenarios) {
    std::vector<OperationCase> cases;
    for (const char* line : scenario.lines) cases.push_back(*ParseOperationLine(line));
    for (const auto& [in_flight, refill_every] : kWindows) {
      SCOPED_TRACE(std::string(scenario.name) + ", in flight " + std::to_string(in_flight) +
                   ", refilled every " + std::to_string(refill_every));
      ModelUnit unit(cases, scenario.faults);
      unit.AlwaysWrongOn(cases[scenario.always_wrong]);
      LinkSession session(unit, judge, "unit", Window(in_flight));
      unit.Run(session, refill_every);
      ASSERT_EQ(unit.verdicts().size(), cases.size());
      for (const auto& [number, verdicts] : unit.verdicts()) {
        EXPECT_EQ(verdicts, number == scenario.always_wrong + 1 ? "fail" : "pass")
            << "case " << number;
      }
    }
  }
}

// A case refilled while a read is taken in cannot have been echoed in that read: with
// case lines as short as answers, a later answer that reads like its line is still the
// answer of the case it comes for.
TEST(LinkSession, ARefilledCaseIsNotEchoedInTheReadItWasSentIn) {
  struct Unit : LinkSession::Host {
    std::vector<OperationCase> cases;
    std::size_t dealt = 0;
    std::map<std::uint64_t, CaseResult> rows;
    std::optional<NumberedCase> NextCase() override {
      if (dealt == cases.size()) return std::nullopt;
      ++dealt;
      return NumberedCase{dealt, cases[dealt - 1]};
    }
    void Send(std::string_view) override {}
    void Finish(CaseResult result) override { rows[result.number] = result; }
    std::string AnswerTo(std::size_t number) const {
      return FormatResult(
          Operation::kSqrt,
          *ExpectedOperation(cases[number - 1], Reading::kIeee, Rounding::kNearEven).pattern);
    }
  } unit;
  // The answer to the second case, 40400000, is the third case's line.
  for (const char* line : {"sqrt 40800000", "sqrt 41100000", "sqrt 40400000"}) {
    unit.cases.push_back(*ParseOperationLine(line));
  }
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  std::string error;
  LinkSession::Settings settings = Window(2);
  settings.dialect.format = *CaseLineFormat::Parse("{a}", UnitWords(), {}, {}, error);
  LinkSession session(unit, judge, "unit", settings);
  Clock::time_point now{};
  session.Pump(now);
  std::deque<std::string> read = {unit.AnswerTo(1), unit.AnswerTo(2)};
  FeedRead(session, read, now += 1ms, 1);
  read = {unit.AnswerTo(3)};
  FeedRead(session, read, now += 1ms, 1);
  while (!session.Done()) session.OnTimer(*session.Deadline());
  EXPECT_EQ(session.counts().reruns, 0u);
  ASSERT_EQ(unit.rows.size(), 3u);
  for (const auto& [number, row] : unit.rows) {
    EXPECT_EQ(row.verdict, Verdict::kPass) << "case " << number;
    EXPECT_EQ(row.tries, 1) << "case " << number;
  }
}

}  // namespace
}  // namespace fpw
