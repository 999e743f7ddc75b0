// The summary of a run from a snapshot of it, with no port.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "check/report/RunExplanation.h"
#include "check/run/RunSummary.h"

namespace fpw {
namespace {

// The operands are the same in every row; the tests vary only the operation, the verdict and the
// mode.
CaseResult Row(Operation operation, Verdict verdict, Rounding rounding = Rounding::kNearEven) {
  CaseResult row;
  row.test_case = {operation, {0x3F800000u, 0x3F800000u, 0}};
  row.verdict = verdict;
  row.rounding = rounding;
  return row;
}

// A run of two cases on one unpaced port, in 2 s, 18 bytes a case sent and 10 received.
RunSnapshot PlainRun() {
  // One case passes and one fails, so the changes below start from a tally of two. Over 2 s that
  // is a rate of 1 case/s.
  RunSnapshot run;
  run.seconds = 2;
  run.ports = 1;
  run.tally.Add(Row(Operation::kAdd, Verdict::kPass));
  run.tally.Add(Row(Operation::kMultiply, Verdict::kFail));
  run.replay = "seed=1 model=workbench rounding=near_even ulps=0";
  run.replay_hint = "replay with --seed 1";
  run.bytes_sent = 36;
  run.bytes_received = 20;
  return run;
}

// The replay line as RunSummary builds it from the two strings set in PlainRun; a change to either
// must be made in both places.
constexpr char kReplay[] =
    "  seed=1 model=workbench rounding=near_even ulps=0 (replay with --seed 1)\n";
// Opens with a semicolon because it continues the rate line, and closes that line with its
// newline.
constexpr char kUnpaced[] =
    "; unpaced (a pseudo-terminal or another link: no line speed to compare)\n";

// One change to the plain run and the text it must give. The table of verdicts between head and
// tail is not spelled out, since the test makes it from the changed tally.
struct SummaryCase {
  const char* name;
  std::function<void(RunSnapshot&, RunOptions&)> change;  // of PlainRun and a run's options
  std::string head;                                       // the summary's first line
  std::string tail;                                       // all after the table of verdicts
};

// The tails wrap one operand in std::string because two character arrays cannot be joined with +.
const SummaryCase kCases[] = {
    {"PlainRun", [](RunSnapshot&, RunOptions&) {}, "fpu-check: 2 cases on 1 port in 2.00 s\n",
     kReplay + std::string("  rate 1 cases/s; 18.0 bytes a case sent, 10.0 received") + kUnpaced},
    // The ceiling counts every port, and the rate leaves out the rows of the report.
    {"PacedAndResumedOnTwoPorts",
     [](RunSnapshot& run, RunOptions&) {
       // Four cases less two from the report leave 2 run here in 1 s, and 36 bytes over those 2
       // are 18.0 a case. The ceiling is 11520 / 18 = 640 cases/s a port, 1280 for two, and 2 of
       // 1280 is 0.16%, shown as 0.2%.
       run.ports = 2;
       run.seconds = 1;
       run.paced = true;
       run.tally.Add(Row(Operation::kAdd, Verdict::kPass));
       run.tally.Add(Row(Operation::kAdd, Verdict::kPass));
       run.resumed_rows = 2;
     },
     "fpu-check: 4 cases on 2 ports in 1.00 s, 2 of them from the report\n",
     kReplay + std::string("  rate 2 cases/s; 18.0 bytes a case sent, 10.0 received; the "
                           "line's ceiling at 115200 baud is 1280 cases/s (sending, 0.2% of "
                           "it)\n")},
    // A resumed run that had nothing left to send has no bytes a case.
    {"NothingRunHere",
     [](RunSnapshot& run, RunOptions&) {
       // Both tallied cases now come from the report, so none was run here. The head still counts
       // them, while the rate is 0 and the byte figures are left out.
       run.resumed_rows = 2;
       run.bytes_sent = 0;
       run.bytes_received = 0;
     },
     "fpu-check: 2 cases on 1 port in 2.00 s, 2 of them from the report\n",
     kReplay + std::string("  rate 0 cases/s") + kUnpaced},
    {"RoundingsInTurn",
     [](RunSnapshot& run, RunOptions& options) {
       // The added case has no answer, which counts as a failure of its mode, so min shows 1 of 1
       // beside near_even's 1 of 2. Three cases in 2 s are 1.5 a second, shown as 2, and the bytes
       // spread over three cases: 36 / 3 = 12.0 and 20 / 3 = 6.7.
       options.roundings = {Rounding::kNearEven, Rounding::kMin};
       run.tally.Add(Row(Operation::kAdd, Verdict::kNoAnswer, Rounding::kMin));
     },
     "fpu-check: 3 cases on 1 port in 2.00 s\n",
     "  failed by rounding: near_even 1 of 2, min 1 of 1\n" + std::string(kReplay) +
         "  rate 2 cases/s; 12.0 bytes a case sent, 6.7 received" + kUnpaced},
    {"LinkTroubleAndCasesLeft",
     [](RunSnapshot& run, RunOptions& options) {
       options.report = "run.csv";
       // The total is printed apart from the reasons, so the two counts below are chosen to add up
       // to it. The reasons left at zero must not appear in the text.
       run.counts.reruns = 3;
       run.counts.reruns_by[static_cast<std::size_t>(LinkSession::RerunReason::kTimeout)] = 2;
       run.counts.reruns_by[static_cast<std::size_t>(LinkSession::RerunReason::kGarbled)] = 1;
       run.counts.resyncs = 1;
       run.counts.extra_lines = 5;
       // Different counts for the two kinds of silence show that each is printed with its own
       // words.
       run.counts.silent_by[static_cast<std::size_t>(LinkSession::SilenceReason::kNoLine)] = 1;
       run.counts.silent_by[static_cast<std::size_t>(LinkSession::SilenceReason::kManyLines)] = 2;
       run.moved_notes = {"2 cases of p1 moved to the other ports: 3-4"};
       // With a named report the unfinished cases bring the advice to resume from it.
       run.unfinished = 2;
     },
     "fpu-check: 2 cases on 1 port in 2.00 s\n",
     kReplay + std::string("  rate 1 cases/s; 18.0 bytes a case sent, 10.0 received") + kUnpaced +
         "  3 cases run again (2 after a timeout, 1 to show a garbled answer again); out of "
         "step 1 times\n"
         "  5 lines came when no case was waiting\n"
         "  1 cases no-answer: no line on any try\n"
         "  2 cases no-answer: lines came, but none could be placed on them\n"
         "  link lost: 2 cases of p1 moved to the other ports: 3-4\n"
         "  2 cases sent but unfinished, not in the report (finish them with --resume "
         "run.csv)\n"},
    // A report on standard output can be neither resumed nor explained by its name.
    {"WhyItFailsOnStandardOutput",
     [](RunSnapshot& run, RunOptions& options) {
       // The dash must drop both mentions of a file: the advice to resume and the pointer to
       // explain.
       options.report = "-";
       run.unfinished = 1;
       FailureStatement statement;
       statement.text = "all 1 failures are multiply";
       // 3F800000 and 40000000 are the floats 1 and 2, so the product expected in the text is
       // 40000000.
       statement.example = {Operation::kMultiply, {0x3F800000u, 0x40000000u, 0}};
       run.statements = {statement};
       // The hint comes after the statements, indented like the head line.
       run.suggests_ieee = true;
     },
     "fpu-check: 2 cases on 1 port in 2.00 s\n",
     kReplay + std::string("  rate 1 cases/s; 18.0 bytes a case sent, 10.0 received") + kUnpaced +
         "  1 cases sent but unfinished, not in the report\n"
         "  why it fails:\n"
         "  1. all 1 failures are multiply\n"
         "     simplest: 3F800000*40000000 (expected 40000000)\n"
         "  " +
         std::string(IeeeHint()) + "\n"},
    {"WhyItFailsNamesTheReport",
     [](RunSnapshot& run, RunOptions& options) {
       // The same statement as above, but the named file now adds the pointer to the head line.
       // Nothing is unfinished and no hint is suggested, so those lines are absent.
       options.report = "run.csv";
       FailureStatement statement;
       statement.text = "all 1 failures are multiply";
       statement.example = {Operation::kMultiply, {0x3F800000u, 0x40000000u, 0}};
       run.statements = {statement};
     },
     "fpu-check: 2 cases on 1 port in 2.00 s\n",
     kReplay + std::string("  rate 1 cases/s; 18.0 bytes a case sent, 10.0 received") + kUnpaced +
         "  why it fails (fpu-check explain run.csv for more):\n"
         "  1. all 1 failures are multiply\n"
         "     simplest: 3F800000*40000000 (expected 40000000)\n"},
};

TEST(RunSummary, FromASnapshot) {
  for (const SummaryCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh run and default options, so no change carries over to the
    // next.
    RunSnapshot run = PlainRun();
    RunOptions options;
    c.change(run, options);
    // Comparing the whole text also catches a line too many or in the wrong place. VerdictTable is
    // called on both sides, so this checks where the table stands, not how it is laid out.
    EXPECT_EQ(RunSummary(run, options), c.head + VerdictTable(run.tally) + c.tail);
  }
}

}  // namespace
}  // namespace fpw
