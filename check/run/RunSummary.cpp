/*
 * Makes the closing text of a run out of a snapshot and the run's options. RunSummary joins the
 * parts in the order they are read: counts, modes, replay line, rate, link trouble, cases left,
 * and why it fails. A part that may have nothing to say returns an empty string, so it leaves no
 * blank line behind. The helpers keep no state and only read the snapshot, so each number must
 * already be final when it is taken.
 */
#include "check/run/RunSummary.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "check/report/RunExplanation.h"

namespace fpw {
namespace {

// Rounds as printf does: 6.666 with one decimal gives "6.7", and 1.5 with none gives "2".
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// "3 after a timeout, 1 after a garbled line", the reasons that occurred.
std::string RerunReasonsText(const LinkSession::Counts& counts) {
  using Reason = LinkSession::RerunReason;
  // The order here is the order in the text. Each reason is also the index of its count in
  // reruns_by, so a new reason needs a row here to be named in the summary.
  constexpr std::pair<Reason, const char*> kReasons[] = {
      {Reason::kTimeout, "after a timeout"},
      {Reason::kExtraLine, "after lines beyond one per case"},
      {Reason::kGarbled, "to show a garbled answer again"},
      {Reason::kOtherAnswer, "to show again an answer that fits a neighbour"},
      {Reason::kLostLine, "after a lost line"},
  };
  std::string text;
  for (const auto& [reason, words] : kReasons) {
    const std::uint64_t count = counts.reruns_by[static_cast<std::size_t>(reason)];
    if (count == 0) continue;
    // The comma goes in only once something stands before it, so skipped reasons leave no stray
    // separator.
    text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + words;
  }
  return text;
}

// The head line, how many cases on how many ports in how long, and the table of verdicts
// by operator.
std::string CountsText(const RunSnapshot& run) {
  std::string text = "fpu-check: " + std::to_string(run.tally.done()) + " cases on " +
                     std::to_string(run.ports) + (run.ports == 1 ? " port" : " ports") + " in " +
                     Fixed(run.seconds, 2) + " s";
  if (run.resumed_rows > 0) {
    text += ", " + std::to_string(run.resumed_rows) + " of them from the report";
  }
  return text + "\n" + VerdictTable(run.tally);
}

// With modes in turn, how each mode fared.
std::string RoundingsText(const RunSnapshot& run, const RunOptions& options) {
  // Without --rounding modes in turn there is a single mode, and the table of verdicts already
  // tells how it fared.
  if (options.roundings.empty()) return "";
  std::string text = "  failed by rounding:";
  const char* separator = " ";
  for (const Rounding rounding : options.roundings) {
    const VerdictCounts& counts = run.tally.InRounding(rounding);
    text += separator + std::string(RoundingName(rounding)) + " " +
            std::to_string(counts.failures) + " of " + std::to_string(counts.cases);
    // The first mode follows the colon after a space; the later ones follow a comma.
    separator = ", ";
  }
  return text + "\n";
}

// The rate beside the line's ceiling, from the bytes of the busier direction. Only a
// serial port has a ceiling: a pseudo-terminal takes any baud rate and ignores it.
std::string RateText(const RunSnapshot& run, const RunOptions& options) {
  // Rows from a resumed report took no time and no bytes in this run, so they must not raise the
  // rate. The subtraction is unsigned and relies on resumed_rows being part of the tally.
  const std::uint64_t run_here = run.tally.done() - run.resumed_rows;
  // A run of zero seconds shows a rate of 0 instead of dividing by zero.
  const double rate = run.seconds > 0 ? static_cast<double>(run_here) / run.seconds : 0;
  std::string text = "  rate " + Fixed(rate, 0) + " cases/s";
  // The averages divide by the cases run here, and a resumed run with nothing left to send has
  // none.
  if (run_here > 0) {
    const double cases = static_cast<double>(run_here);
    const double sent_per_case = static_cast<double>(run.bytes_sent) / cases;
    const double received_per_case = static_cast<double>(run.bytes_received) / cases;
    text += "; " + Fixed(sent_per_case, 1) + " bytes a case sent, " + Fixed(received_per_case, 1) +
            " received";
    if (run.paced) {
      // On a tie the line is said to be limited by sending.
      const bool sending_busier = run.bytes_sent >= run.bytes_received;
      // A tenth of the baud rate is taken as the bytes a second each way. The two directions do
      // not share that capacity, so the larger byte count a case sets the limit, and the ports add
      // up. At 9600 baud, 20 bytes sent and 10 received give 960 / 20 = 48 cases/s a port.
      const double ceiling = static_cast<double>(options.baud) / 10.0 /
                             std::max(sent_per_case, received_per_case) *
                             static_cast<double>(run.ports);
      text += "; the line's ceiling at " + std::to_string(options.baud) + " baud is " +
              Fixed(ceiling, 0) + " cases/s (" + (sending_busier ? "sending" : "receiving") + ", " +
              Fixed(100.0 * rate / ceiling, 1) + "% of it)";
    }
  }
  // A paced run in which no case was run here gets neither a ceiling nor this remark.
  if (!run.paced) text += "; unpaced (a pseudo-terminal or another link: no line speed to compare)";
  return text + "\n";
}

// What went out of step on the links, and the cases without an answer.
std::string LinkText(const LinkSession::Counts& counts) {
  std::string text;
  if (counts.reruns > 0) {
    text += "  " + std::to_string(counts.reruns) + " cases run again (" + RerunReasonsText(counts) +
            ")";
    if (counts.resyncs > 0) text += "; out of step " + std::to_string(counts.resyncs) + " times";
    text += "\n";
  }
  if (counts.extra_lines > 0) {
    text += "  " + std::to_string(counts.extra_lines) + " lines came when no case was waiting\n";
  }
  using Silence = LinkSession::SilenceReason;
  // The words carry their own leading space and line end, so the loop below puts only the indent
  // and the count before them.
  constexpr std::pair<Silence, const char*> kSilences[] = {
      {Silence::kNoLine, " cases no-answer: no line on any try\n"},
      {Silence::kManyLines, " cases no-answer: lines came, but none could be placed on them\n"},
  };
  for (const auto& [reason, words] : kSilences) {
    const std::uint64_t count = counts.silent_by[static_cast<std::size_t>(reason)];
    if (count > 0) text += "  " + std::to_string(count) + words;
  }
  return text;
}

// What moved from a lost port, and what was left.
std::string LeftText(const RunSnapshot& run, const RunOptions& options) {
  std::string text;
  for (const std::string& note : run.moved_notes) text += "  link lost: " + note + "\n";
  if (run.unfinished > 0) {
    text += "  " + std::to_string(run.unfinished) + " cases sent but unfinished, not in the report";
    // Only a report in a named file can be given to --resume, so with no report or with "-" the
    // count stands without the advice.
    if (!options.report.empty() && options.report != "-") {
      text += " (finish them with --resume " + options.report + ")";
    }
    text += "\n";
  }
  return text;
}

}  // namespace

std::string WhyItFailsText(const std::vector<FailureStatement>& statements, bool suggests_ieee,
                           Reading reading, Rounding rounding, const Platform& platform,
                           const std::string& more) {
  std::string text;
  if (!statements.empty()) {
    std::string lines = StatementLines(statements, reading, rounding, platform);
    // Indents each line in place. The size is read again on each pass because every insert makes
    // the text longer. The text must end in a newline: the last step then lands on size() and ends
    // the loop, while a failed find would wrap `at` back to 0.
    for (std::size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1) {
      lines.insert(at, "  ");
    }
    text += "  why it fails" + more + ":\n" + lines;
  }
  // Stands outside the block above, so the hint can appear even when there are no statements.
  if (suggests_ieee) text += "  " + std::string(IeeeHint()) + "\n";
  return text;
}

std::string RunSummary(const RunSnapshot& run, const RunOptions& options) {
  // The pointer to `fpu-check explain` needs a file name to give, just as the advice to resume
  // does.
  const bool report_file = !options.report.empty() && options.report != "-";
  return CountsText(run) + RoundingsText(run, options) + "  " + run.replay + " (" +
         run.replay_hint + ")\n" + RateText(run, options) + LinkText(run.counts) +
         LeftText(run, options) +
         WhyItFailsText(run.statements, run.suggests_ieee, options.reading, options.rounding,
                        options.platform.Resolved(),
                        report_file ? " (fpu-check explain " + options.report + " for more)" : "");
}

}  // namespace fpw
