// Random units on virtual time against the session's three rules: no row holds a line
// that was not its case's answer, a correct unit is never blamed, and every failing answer
// shows. The scenarios run from seed 1 unless FPW_SESSION_SEED names another first seed
// ("random": one drawn anew). A failure prints its seed; FPW_SESSION_SEED=N
// FPW_SESSION_SCENARIOS=1 replays it, FPW_SESSION_TRACE=1 shows every line, and
// FPW_SESSION_ALL=1 goes on past the first failing scenario.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check/link/LinkSession.h"
#include "check/link/tests/CaseDealer.h"
#include "core/model/ExpectedOperation.h"
#include "core/model/ResultText.h"

namespace fpw {
namespace {

using namespace std::chrono_literals;
using Clock = LinkSession::Clock;

// What the random unit does, drawn for each scenario.
struct UnitBehaviour {
  bool sequential = false;               // one line at a time, the rest waiting in its input
  Clock::duration fastest{}, slowest{};  // of an answer
  double drop = 0;                       // a received line goes unanswered
  double repeat = 0;                     // an answer comes twice
  double unasked_hex = 0;                // a hex word before an answer
  double text_noise = 0;                 // a log line after an answer
  double banner = 0;                     // a restart's banner and prompt before an answer
  double garble = 0;                     // an error line instead of the answer
  double wrong = 0;                      // a wrong answer
  std::optional<int> wrong_once;         // the received line answered wrong, from 0
  bool alike = false;                    // every case's result is the same NaN
  bool shared = false;                   // many cases near each other share a result
  double hiccup = 0;                     // an answer comes tens of milliseconds late
  std::optional<std::pair<Clock::time_point, Clock::duration>> stall;
  int in_flight = 1;
  std::size_t refill_every = 0;
  int cases = 0;

  bool Correct() const { return wrong == 0 && !wrong_once && garble == 0; }
  // No answer tells by itself which case it answers.
  bool Anchorless() const { return wrong >= 1 || alike; }
};

UnitBehaviour Draw(std::mt19937_64& random) {
  const auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(random) < p; };
  const auto rate = [&](double most) {
    return chance(0.5) ? 0.0 : std::uniform_real_distribution<>(0, most)(random);
  };
  UnitBehaviour unit;
  unit.sequential = chance(0.5);
  constexpr int kWindows[] = {1, 8, 64};
  unit.in_flight = kWindows[random() % 3];
  unit.refill_every = chance(0.5) ? static_cast<std::size_t>(unit.in_flight + 1) / 2 : 0;
  unit.fastest = std::chrono::microseconds(random() % 200);
  unit.slowest =
      unit.fastest + std::chrono::microseconds(chance(0.2) ? random() % 20000 : random() % 500);
  // One or two kinds of fault in each run, each of a few lines in a hundred; with a unit
  // wrong on some answers or on all.
  double* kinds[] = {&unit.drop,       &unit.repeat, &unit.unasked_hex,
                     &unit.text_noise, &unit.banner, &unit.garble};
  constexpr double kMost[] = {0.03, 0.03, 0.01, 0.03, 0.005, 0.02};
  for (int k = 1 + static_cast<int>(random() % 2); k > 0; --k) {
    const std::size_t kind = random() % std::size(kinds);
    *kinds[kind] = std::uniform_real_distribution<>(0, kMost[kind])(random);
  }
  if (chance(0.3)) unit.wrong = chance(0.3) ? 1.0 : rate(0.03);
  unit.cases = 20 + static_cast<int>(random() % static_cast<unsigned>(2 * unit.in_flight + 40));
  if (chance(0.2)) unit.wrong_once = static_cast<int>(random() % static_cast<unsigned>(unit.cases));
  unit.alike = chance(0.1);
  if (unit.Anchorless()) {
    // Without an answer that tells its case, only the count places lines: one kind of
    // line fault, seldom, so that most runs hold no two of them.
    const std::size_t kept = random() % std::size(kinds);
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
      *kinds[i] = i == kept ? std::min(*kinds[i], 0.01) : 0;
    }
  }
  if (chance(0.15)) {
    // One draw a statement: the order of a call's arguments differs between compilers, and
    // a seed must name one scenario everywhere.
    const auto length = std::chrono::milliseconds(50 + random() % 200);
    const auto start = Clock::time_point{} + std::chrono::milliseconds(random() % 50);
    unit.stall = std::make_pair(start, length);
  }
  return unit;
}

// The results that many cases share, where the unit's cases share results.
constexpr std::uint32_t kSharedSums[] = {0x3F800000u, 0x40000000u, 0x3FE00000u, 0x40100000u};

// A case of every kind of result: mostly sums, which tell by themselves whom they answer,
// and some whose results many cases share (zeros, NaNs, comparisons).
OperationCase DrawCase(std::mt19937_64& random, bool alike, bool shared) {
  const auto value = [&] {
    return 0x3F000000u + static_cast<std::uint32_t>(random() % 0x01000000u);
  };
  // A quiet NaN operand of any payload gives the one default NaN.
  if (alike) return {Operation::kAdd, {0x7FC00000u | (value() & 0x003FFFFFu), value(), 0}};
  // One of four values plus an addend far below its last place: the sum is the value,
  // as edge cases give the same few results again and again.
  if (shared && random() % 3 != 0) {
    const std::uint32_t tiny = 0x10000000u + static_cast<std::uint32_t>(random() % 0x10000000u);
    return {Operation::kAdd, {kSharedSums[random() % std::size(kSharedSums)], tiny, 0}};
  }
  switch (random() % 8) {
    case 0: {
      const std::uint32_t a = value();
      return {Operation::kSubtract, {a, a, 0}};
    }
    case 1:
      return {Operation::kLt, {value(), value(), 0}};
    default:
      return {Operation::kAdd, {value(), value(), 0}};
  }
}

class RandomUnit : public CaseDealer {
 public:
  RandomUnit(const UnitBehaviour& behaviour, std::uint64_t seed)
      : behaviour_(behaviour), random_(seed) {
    for (int i = 0; i < behaviour.cases; ++i) {
      cases_.push_back(DrawCase(random_, behaviour.alike, behaviour.shared));
    }
  }

  void Finish(CaseResult result) override {
    Trace("row " + std::to_string(result.number) + " " + std::string(VerdictName(result.verdict)) +
          " \"" + result.answer + "\" tries " + std::to_string(result.tries));
    rows_[result.number].push_back(std::move(result));
  }

  // What happened, in order, where FPW_SESSION_TRACE is set.
  void Trace(const std::string& event) {
    if (!std::getenv("FPW_SESSION_TRACE")) return;
    std::printf("%8.3f ms  %s\n",
                std::chrono::duration<double, std::milli>(now_.time_since_epoch()).count(),
                event.c_str());
  }

  // Steps virtual time from output to output and deadline to deadline.
  void Run(LinkSession& session) {
    session.Pump(now_);
    for (int steps = 0; !session.Done() && steps < 200000; ++steps) {
      const std::optional<Clock::time_point> deadline = session.Deadline();
      if (!output_.empty() && (!deadline || output_.front().at <= *deadline)) {
        now_ = std::max(now_, output_.front().at);
        std::deque<std::string> read;
        while (!output_.empty() && output_.front().at <= now_) {
          Trace("  line " + output_.front().text);
          read.push_back(output_.front().text);
          output_.pop_front();
        }
        Feed(session, read);
        continue;
      }
      ASSERT_TRUE(deadline) << "a session that is not done must be waiting for something";
      now_ = std::max(now_, *deadline);
      Trace("timer");
      session.OnTimer(now_);
    }
    ASSERT_TRUE(session.Done()) << "not done after the step limit";
  }

  // The three rules, for every case whose neighbourhood of lines holds at most one fault.
  void CheckRules(const LinkSession& session) const {
    EXPECT_EQ(session.failure(), "");
    EXPECT_EQ(session.Unfinished(), 0u);
    for (std::uint64_t number = 1; number <= cases_.size(); ++number) {
      const auto rows = rows_.find(number);
      ASSERT_NE(rows, rows_.end()) << "case " << number << " has no row";
      ASSERT_EQ(rows->second.size(), 1u) << "case " << number << " has several rows";
      if (Obscured(number)) continue;
      const CaseResult& row = rows->second.front();
      SCOPED_TRACE("case " + std::to_string(number) + ", " + std::string(VerdictName(row.verdict)) +
                   ", answer \"" + row.answer + "\"");
      if (!row.answer.empty()) {
        const auto given = answered_.find(number);
        for (const std::string& answer : SplitAnswers(row.answer)) {
          EXPECT_TRUE(given != answered_.end() && given->second.count(answer))
              << "a line that was not this case's answer";
        }
      }
      const bool blamed = row.verdict == Verdict::kFail || row.verdict == Verdict::kFlags ||
                          row.verdict == Verdict::kUnstable || row.verdict == Verdict::kGarbled;
      if (behaviour_.Correct()) {
        EXPECT_FALSE(blamed) << "a correct unit blamed";
      }
      if (failing_given_.count(number)) {
        EXPECT_TRUE(blamed) << "a failing answer vanished";
      }
    }
  }

  std::size_t ObscuredCases() const {
    std::size_t count = 0;
    for (std::uint64_t number = 1; number <= cases_.size(); ++number) count += Obscured(number);
    return count;
  }

 private:
  struct Output {
    Clock::time_point at;
    std::string text;
  };

  // Faults near each received line, by its place in the unit's input.
  struct Faults {
    int line = 0;         // lost, repeated, unasked or noise lines
    int answer = 0;       // a wrong answer, where not every answer is wrong, or a garbled one
    bool anchor = false;  // a right answer that tells by itself which case it answers
  };

  void Feed(LinkSession& session, std::deque<std::string>& read) {
    const bool may_refill = behaviour_.refill_every > 0 && session.MayRefillDuring(read.size());
    std::size_t lines = 0;
    for (const std::string& line : read) {
      session.OnLine(line, now_);
      if (may_refill && ++lines % behaviour_.refill_every == 0) session.Refill(now_);
    }
    session.Pump(now_);
  }

  // How many of the run's cases have this result.
  int SharedResult(std::uint32_t result) {
    if (results_.empty()) {
      for (const OperationCase& each : cases_) {
        ++results_[*ExpectedOperation(each, Reading::kIeee, Rounding::kNearEven).pattern];
      }
    }
    return results_[result];
  }

  bool Chance(double p) { return p > 0 && std::uniform_real_distribution<>(0, 1)(random_) < p; }

  Clock::time_point OutOfStall(Clock::time_point at) const {
    if (!behaviour_.stall) return at;
    const auto [start, length] = *behaviour_.stall;
    return at >= start && at < start + length ? start + length : at;
  }

  void Receive(std::string_view sent) override {
    const std::string line(sent);
    const int place = received_++;
    faults_.resize(static_cast<std::size_t>(received_) + 1);
    const std::optional<OperationCase> test_case = ParseOperationLine(line);
    ASSERT_TRUE(test_case) << line;
    const auto number = static_cast<std::uint64_t>(
        std::find(cases_.begin(), cases_.end(), *test_case) - cases_.begin() + 1);
    Faults& here = faults_[static_cast<std::size_t>(place)];
    Trace("received #" + std::to_string(place) + " case " + std::to_string(number));
    Clock::duration service =
        behaviour_.fastest +
        Clock::duration(random_() % static_cast<std::uint64_t>(
                                        (behaviour_.slowest - behaviour_.fastest).count() + 1));
    if (Chance(behaviour_.hiccup)) service += std::chrono::milliseconds(10 + random_() % 50);
    // A unit that serves one line at a time starts on a line once the one before is
    // answered; a stalled unit reads nothing.
    Clock::time_point at = behaviour_.sequential ? OutOfStall(std::max(now_, free_at_)) + service
                                                 : OutOfStall(now_ + service);
    at = std::max(at, free_at_);
    free_at_ = at;
    // A try sent again while the one before it is still to be answered gets a second
    // answer for one case: to the line, one answer more than the count expects.
    if (pending_answer_[number] > now_) ++here.line;
    tries_of_[number].push_back(place);
    if (Chance(behaviour_.drop)) {
      ++here.line;
      Trace("  dropped");
      return;
    }
    const std::uint32_t result =
        *ExpectedOperation(*test_case, Reading::kIeee, Rounding::kNearEven).pattern;
    std::string answer = FormatResult(test_case->operation, result);
    const bool wrong = Chance(behaviour_.wrong) || behaviour_.wrong_once == place;
    if (wrong) {
      // A sign flipped; the other value of a comparison; an infinity for a NaN, which any
      // NaN would answer.
      const bool nan = (result & 0x7F800000u) == 0x7F800000u && (result & 0x007FFFFFu) != 0;
      const std::uint32_t bad = InfoOf(test_case->operation).result == ValueKind::kBoolean
                                    ? result ^ 1u
                                : nan ? 0x7F800000u
                                      : result ^ 0x80000000u;
      answer = FormatResult(test_case->operation, bad);
      // Among shared results a wrong answer is often another of them, as a unit that
      // rounds wrongly gives a neighbour's result.
      const auto* shared = std::find(std::begin(kSharedSums), std::end(kSharedSums), result);
      if (behaviour_.shared && shared != std::end(kSharedSums)) {
        const auto next = static_cast<std::size_t>(shared - std::begin(kSharedSums) + 1);
        answer = FormatResult(test_case->operation, kSharedSums[next % std::size(kSharedSums)]);
      }
    }
    if (Chance(behaviour_.garble)) answer = "error: busy";
    const bool right = answer == FormatResult(test_case->operation, result);
    if (!right) {
      if (behaviour_.wrong < 1 || answer == "error: busy") ++here.answer;
      failing_given_.insert(number);
    }
    here.anchor = right && test_case->operation == Operation::kAdd && !behaviour_.alike &&
                  SharedResult(result) == 1;
    answered_[number].insert(answer);
    Trace("  answers " + answer + " at " +
          std::to_string(std::chrono::duration<double, std::milli>(at.time_since_epoch()).count()));
    if (Chance(behaviour_.banner)) {
      ++here.line;
      output_.push_back({at, "FPU-3000 build 20261222"});
      output_.push_back({at, "> "});
    }
    if (Chance(behaviour_.unasked_hex)) {
      ++here.line;
      char text[16];
      std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(random_()));
      output_.push_back({at, text});
    }
    output_.push_back({at, answer});
    pending_answer_[number] = at;
    if (Chance(behaviour_.repeat)) {
      ++here.line;
      output_.push_back({at, answer});
    }
    if (Chance(behaviour_.text_noise)) {
      ++here.line;
      output_.push_back({at, "temperature 41 C"});
    }
  }

  // A case is out of the rules' reach where two faults, one of them of the line, stand
  // between the same two answers that tell their cases (a lost answer whose place another
  // line takes reads exactly as a wrong answer), or where its case never got a line.
  bool Obscured(std::uint64_t number) const {
    const auto tries = tries_of_.find(number);
    if (tries == tries_of_.end()) return true;
    const int last = received_ - 1;
    for (const int place : tries->second) {
      int from = place;
      while (from > 0 && !faults_[static_cast<std::size_t>(from - 1)].anchor) --from;
      int to = place;
      while (to < last && !faults_[static_cast<std::size_t>(to + 1)].anchor) ++to;
      int line = 0;
      int answer = 0;
      for (int near = std::max(0, from - 1); near <= std::min(last, to + 1); ++near) {
        line += faults_[static_cast<std::size_t>(near)].line;
        answer += faults_[static_cast<std::size_t>(near)].answer;
      }
      if (line + answer >= 2) return true;
    }
    return false;
  }

  UnitBehaviour behaviour_;
  std::mt19937_64 random_;
  int received_ = 0;
  Clock::time_point now_{};
  Clock::time_point free_at_{};
  std::deque<Output> output_;
  std::vector<Faults> faults_;
  std::map<std::uint64_t, std::set<std::string>> answered_;
  std::map<std::uint64_t, std::vector<int>> tries_of_;
  std::map<std::uint64_t, Clock::time_point> pending_answer_;  // the last answer's time
  std::set<std::uint64_t> failing_given_;
  std::map<std::uint64_t, std::vector<CaseResult>> rows_;
  std::map<std::uint32_t, int> results_;
};

std::uint64_t EnvironmentNumber(const char* name, std::uint64_t otherwise) {
  const char* text = std::getenv(name);
  if (text && std::string_view(text) == "random") return std::random_device{}();
  return text ? std::strtoull(text, nullptr, 10) : otherwise;
}

// The failures reported so far in the running test.
int FailureParts() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Runs the scenarios that `draw` makes from each seed, and checks the rules for each.
template <typename Draw>
void RunScenarios(Draw draw, std::uint64_t default_scenarios) {
  const std::uint64_t first_seed = EnvironmentNumber("FPW_SESSION_SEED", 1);
  const std::uint64_t scenarios = EnvironmentNumber("FPW_SESSION_SCENARIOS", default_scenarios);
  const CaseJudge judge(Reading::kIeee, Rounding::kNearEven, 0);
  std::size_t cases = 0;
  std::size_t obscured = 0;
  std::size_t failing = 0;
  for (std::uint64_t seed = first_seed; seed < first_seed + scenarios; ++seed) {
    std::mt19937_64 random(seed);
    const UnitBehaviour behaviour = draw(random);
    if (std::getenv("FPW_SESSION_TRACE")) {
      std::printf(
          "sequential %d, in flight %d, refill %zu, drop %.3f, repeat %.3f, hex %.3f, "
          "noise %.3f, banner %.3f, garble %.3f, wrong %.3f, once %d, alike %d, "
          "shared %d, hiccup %.3f, stall %d\n",
          behaviour.sequential, behaviour.in_flight, behaviour.refill_every, behaviour.drop,
          behaviour.repeat, behaviour.unasked_hex, behaviour.text_noise, behaviour.banner,
          behaviour.garble, behaviour.wrong, behaviour.wrong_once.value_or(-1), behaviour.alike,
          behaviour.shared, behaviour.hiccup, behaviour.stall.has_value());
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with FPW_SESSION_SEED=" +
                 std::to_string(seed) + " FPW_SESSION_SCENARIOS=1)");
    const int parts_before = FailureParts();
    RandomUnit unit(behaviour, random());
    LinkSession::Settings settings;
    settings.in_flight = behaviour.in_flight;
    settings.timeout = 100ms;
    LinkSession session(unit, judge, "unit", settings);
    unit.Run(session);
    unit.CheckRules(session);
    cases += static_cast<std::size_t>(behaviour.cases);
    obscured += unit.ObscuredCases();
    // The first failing scenario is shown whole; the count says how rare it is.
    if (FailureParts() > parts_before) ++failing;
    if (failing > 0 && !std::getenv("FPW_SESSION_ALL")) break;
  }
  // The exemption is for coincidences, not the rule.
  EXPECT_EQ(failing, 0u) << "scenarios failing";
  EXPECT_LT(obscured * 10, cases) << obscured << " of " << cases << " cases obscured";
}

TEST(LinkSessionProperty, ThreeRulesHoldForRandomUnits) { RunScenarios(Draw, 10000); }

// Units with no fault of the line, whose answers now and then come tens of milliseconds
// late, so that tries time out and go again while their answers are still coming, over
// cases many of which share a result, as edge cases do.
TEST(LinkSessionProperty, ThreeRulesHoldForLateAnswersAmongSharedResults) {
  RunScenarios(
      [](std::mt19937_64& random) {
        UnitBehaviour unit;
        unit.sequential = random() % 2 == 0;
        constexpr int kWindows[] = {8, 16, 64};
        unit.in_flight = kWindows[random() % 3];
        unit.refill_every = random() % 2 ? static_cast<std::size_t>(unit.in_flight + 1) / 2 : 0;
        unit.fastest = std::chrono::microseconds(20 + random() % 100);
        unit.slowest = unit.fastest + std::chrono::microseconds(random() % 300);
        unit.hiccup = std::uniform_real_distribution<>(0.002, 0.05)(random);
        unit.shared = true;
        if (random() % 3 == 0) unit.wrong = std::uniform_real_distribution<>(0, 0.03)(random);
        unit.cases = 50 + static_cast<int>(random() % 300);
        return unit;
      },
      2000);
}

}  // namespace
}  // namespace fpw
