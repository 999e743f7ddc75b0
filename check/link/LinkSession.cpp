#include "check/link/LinkSession.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "check/link/WindowPlacement.h"

namespace fpw {
namespace {

using Clock = LinkSession::Clock;
using namespace std::chrono_literals;

// Answers slower than this are taken for a stalled unit, not for its service time.
constexpr Clock::duration kLongestService = 60s;
// The least wait for an answer, and for the line a repeat displaced, once the unit's
// service time is known: below this the host's own scheduling decides.
constexpr Clock::duration kLeastWait = 20ms;
// The first lines kept of a give-up's reason.
constexpr std::size_t kShownLine = 120;

std::string Milliseconds(Clock::duration duration) {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()) +
         " ms";
}

bool Fails(const CaseResult& result) { return VerdictRowOf(result.verdict).failure; }

bool SameAnswer(const CaseResult& a, const CaseResult& b) {
  return a.verdict == b.verdict && a.got == b.got && a.got_flags == b.got_flags &&
         (a.got || a.answer == b.answer);
}

}  // namespace

void LinkSession::Counts::Add(const Counts& other) {
  resyncs += other.resyncs;
  reruns += other.reruns;
  extra_lines += other.extra_lines;
  for (std::size_t i = 0; i < reruns_by.size(); ++i) reruns_by[i] += other.reruns_by[i];
  for (std::size_t i = 0; i < silent_by.size(); ++i) silent_by[i] += other.silent_by[i];
}

LinkSession::LinkSession(Host& host, const CaseJudge& judge, std::string port, Settings settings)
    : host_(host), judge_(judge), port_(std::move(port)), settings_(std::move(settings)) {
  settings_.in_flight = std::max(settings_.in_flight, 1);
  settings_.tries = std::max(settings_.tries, 2);
}

Clock::duration LinkSession::SettleTime() const {
  return std::max(settings_.timeout, 4 * service_);
}

Clock::duration LinkSession::AnswerWait() const {
  if (service_ == Clock::duration::zero()) return settings_.timeout;
  return std::max(std::min(settings_.timeout, std::max(8 * service_, kLeastWait)), 2 * service_);
}

bool LinkSession::MayRefillDuring(std::size_t lines) const {
  return !settings_.dialect.answers.GivesNumber() && lines <= Waiting();
}

// The tries that still await a line: those beyond the lines waiting to be placed, less
// those presumed lost.
std::size_t LinkSession::Waiting() const {
  std::size_t waiting = tries_.size() > pattern_lines_ ? tries_.size() - pattern_lines_ : 0;
  std::size_t replaced = 0;
  for (std::size_t i = tries_.size() - waiting; i < tries_.size(); ++i) {
    if (tries_[i].replaced) ++replaced;
  }
  return waiting - replaced;
}

void LinkSession::SendTry(std::uint64_t case_index, Clock::time_point now, std::string& batch) {
  CaseState& state = StateOf(case_index);
  const NumberedCase& numbered = state.numbered;
  Try sent;
  sent.case_index = case_index;
  sent.abs = tries_sent_++;
  sent.sent_at = now;
  sent.line = settings_.dialect.format.Line(
      numbered.test_case, numbered.rounding.value_or(judge_.rounding()), numbered.number);
  sent.expected = judge_.Expected(numbered);
  sent.operation = numbered.test_case.operation;
  batch += sent.line;
  batch += settings_.line_end;
  shortest_line_ = std::min(shortest_line_, sent.line.size());
  if (sent.expected) ++expected_counts_[CountSlot(*sent.expected)];
  ++state.sent;
  ++state.outstanding;
  tries_.push_back(std::move(sent));
}

void LinkSession::Send(Clock::time_point now, bool after_read) {
  if (after_read) sent_in_read_ = 0;
  if (phase_ != Phase::kStreaming || !failure_.empty()) return;
  const std::uint64_t sent_before = tries_sent_;
  const auto window = static_cast<std::size_t>(settings_.in_flight);
  std::size_t waiting = Waiting();
  std::string batch;
  while (waiting < window) {
    if (!reruns_.empty()) {
      const std::uint64_t case_index = reruns_.front();
      reruns_.pop_front();
      CaseState& state = StateOf(case_index);
      state.queued = false;
      ++counts_.reruns;
      ++counts_.reruns_by[static_cast<std::size_t>(state.why)];
      SendTry(case_index, now, batch);
      ++waiting;
      continue;
    }
    // Lines waiting to be placed hold back new cases until their count proves them: at
    // the hold limit, or once they have waited a settle time, so that the line goes
    // quiet for the count even under a unit that never is.
    const bool held_long = !lines_.empty() && now - lines_.front().at >= SettleTime();
    if (exhausted_ || pattern_lines_ >= hold_limit_ || held_long) break;
    auto next = host_.NextCase();
    if (!next) {
      exhausted_ = true;
      break;
    }
    cases_.push_back(CaseState{});
    cases_.back().numbered = std::move(*next);
    SendTry(cases_base_ + cases_.size() - 1, now, batch);
    NoteRecurrence(tries_.back());
    ++waiting;
  }
  if (!after_read) sent_in_read_ += tries_sent_ - sent_before;
  if (!batch.empty()) host_.Send(batch);
}

void LinkSession::OnLine(std::string_view text, Clock::time_point now, bool cut) {
  if (now - last_line_ >= SettleTime()) quiet_ended_ = now;
  last_line_ = now;
  if (!failure_.empty()) return;
  const std::uint64_t sent_before = tries_sent_ - sent_in_read_;
  const auto is_echo = [&](std::string_view candidate) {
    // Most lines, answers among them, are shorter than any case line.
    if (candidate.size() < shortest_line_) return false;
    // An echo comes before its try's answer: look among the tries awaiting a line.
    const std::size_t from = pattern_lines_ > static_cast<std::size_t>(settings_.in_flight)
                                 ? pattern_lines_ - static_cast<std::size_t>(settings_.in_flight)
                                 : 0;
    for (std::size_t i = from; i < tries_.size() && tries_[i].abs < sent_before; ++i) {
      if (HoldsIgnoringCase(candidate, tries_[i].line)) return true;
    }
    return false;
  };
  LineMeaning meaning = settings_.dialect.answers.Read(text, is_echo);
  if (meaning.kind == LineMeaning::Kind::kSkip) return;
  // What a line's start holds tells nothing of the line: garbled, and the cell says so.
  std::string cut_text;
  if (cut) {
    meaning = LineMeaning{};
    meaning.kind = LineMeaning::Kind::kGarbled;
    cut_text = std::string(text) + " [cut: longer than " +
               std::to_string(UnitLineSplitter::kMaxLineLength) + " bytes]";
    text = cut_text;
  }
  if (first_line_.empty()) first_line_ = std::string(text.substr(0, kShownLine));
  if (meaning.number) {
    TakeNumberedLine(text, meaning, now);
    return;
  }
  Line line;
  line.text = std::string(text);
  line.meaning = meaning;
  line.at = now;
  line.sent_before = sent_before;
  line.seq = lines_received_++;
  TakeLine(std::move(line), now);
}

void LinkSession::TakeLine(Line line, Clock::time_point now) {
  if (line.meaning.kind != LineMeaning::Kind::kPattern) {
    if (!any_pattern_ && ++garbled_before_pattern_ >= kGarbledLimit) {
      GiveUp("every line from the unit is garbled: the first was \"" + first_line_ + "\", which " +
             settings_.dialect.answers.Describe() + " does not read");
      return;
    }
    // Where no try awaits a line, it can fill no gap.
    if (tries_.empty()) {
      noise_since_placed_ = true;
      return;
    }
    lines_.push_back(std::move(line));
    return;
  }
  any_pattern_ = true;
  silent_timeouts_ = 0;
  line.previous_at = last_pattern_;
  line.repeats = line.text == previous_pattern_;
  previous_pattern_ = line.text;
  last_pattern_ = now;
  if (jump_) WeighJump(line, now);
  std::optional<std::size_t> anchor = AnchorOf(line);
  // A line that fits a try away from its place by count says that the tries between went
  // unanswered, or that lines before it were beyond one per case; or it is a wrong answer
  // equal to another case's result. Where the result recurs among the cases just decided,
  // or the unit gave wrong answers lately, the last is too likely to take the line on its
  // own word: it waits for the lines after it to tell which.
  if (anchor && *anchor != pattern_lines_ && *anchor != lines_.size() &&
      (failing_lately_ != 0 || Recurring(line, tries_[*anchor].case_index))) {
    jump_ = Jump{line.seq, tries_[*anchor].abs};
    anchor.reset();
  }
  if (anchor) {
    // A jump that the lines since have not settled: the window is placed only where the
    // jump and the count agree.
    PlaceEitherWay(*anchor, now);
    PlaceOn(0, line, now);
    TakeOut(1, 0);
    return;
  }
  // Until an answer is placed, the line at its place by count tells how fast a pipelined
  // unit is, so that lines that no anchor places wait no longer than its speed asks (in
  // lock-step, the one line waiting is placed by count at once). A line that comes later
  // than the timeout tells of a stall, not of the unit's speed.
  if (service_ == Clock::duration::zero() && settings_.in_flight > 1 &&
      pattern_lines_ < tries_.size() &&
      line.at - tries_[pattern_lines_].sent_at < settings_.timeout) {
    NoteService(tries_[pattern_lines_], line);
  }
  line.misfit = pattern_lines_ >= tries_.size() || !FitsTry(line, tries_[pattern_lines_]);
  // The late answer of a try already taken out, as a unit that was only slow gives: no
  // answer of the tries still waiting.
  if (line.misfit && LateAnswer(line)) {
    ++counts_.extra_lines;
    return;
  }
  if (line.repeats) ++repeats_;
  if (line.misfit) ++misfits_;
  ++pattern_lines_;
  lines_.push_back(std::move(line));
  TryCount(now);
}

std::optional<std::size_t> LinkSession::AnchorOf(const Line& line) const {
  if (tries_.empty() || line.sent_before <= tries_.front().abs) return std::nullopt;
  // Only tries sent before the line's read began can have it for their answer.
  std::size_t limit = tries_.size();
  while (limit > 0 && tries_[limit - 1].abs >= line.sent_before) --limit;
  if (limit == 0) return std::nullopt;
  const std::size_t place = std::min(pattern_lines_, limit - 1);
  // With no ulps allowed a line fits only a try that expects its very pattern.
  if (judge_.ulps() == 0 && line.meaning.kind == LineMeaning::Kind::kPattern &&
      expected_counts_[CountSlot(line.meaning.pattern)] == 0) {
    return std::nullopt;
  }
  // A line farther from its place by count would take more faults than two lines apart,
  // and fits there by chance more likely than not.
  constexpr std::size_t radius = 2;
  const std::size_t from = place > radius ? place - radius : 0;
  const std::size_t to = std::min(limit, place + radius + 1);
  std::optional<std::uint64_t> fitting_case;
  std::vector<std::size_t> fitting;  // the case's tries, oldest first
  for (std::size_t i = from; i < to; ++i) {
    const Try& candidate = tries_[i];
    if (!candidate.expected) continue;
    const LineMeaning meaning = CaseJudge::ForCase(candidate.operation, line.meaning);
    if (meaning.kind != LineMeaning::Kind::kPattern ||
        !judge_.Accepts(candidate.operation, *candidate.expected, meaning.pattern)) {
      continue;
    }
    if (!judge_.Distinctive(candidate.operation, meaning.pattern)) return std::nullopt;
    if (fitting_case && *fitting_case != candidate.case_index) return std::nullopt;
    fitting_case = candidate.case_index;
    fitting.push_back(i);
  }
  if (fitting.empty()) return std::nullopt;
  // A result that another case waiting shares tells no case, however far apart the two
  // are: edge cases give a few results again and again, and a wrong answer that equals
  // the next case's result must not look like the next case's answer, with the tries
  // between taken for lost.
  if (SharedWithAnotherCase(line, *fitting_case)) return std::nullopt;
  // A try without an expected pattern could have any line: one at the line's place by
  // count, or between it and the try it fits, may be the line's own.
  const auto could_be_theirs = [&](std::size_t index) {
    const std::size_t low = std::min(index, place);
    const std::size_t high = std::max(index, place);
    for (std::size_t i = low; i <= high; ++i) {
      if (i != index && !tries_[i].expected) return true;
    }
    return false;
  };
  fitting.erase(std::remove_if(fitting.begin(), fitting.end(), could_be_theirs), fitting.end());
  if (fitting.empty()) return std::nullopt;
  // Of a case's tries, the one the count of the lines before it makes whole: the pattern
  // lines alone, or with the lines without a pattern filling the gaps. Otherwise the
  // oldest after those lines: the unit answers in order, so a late answer, as after a
  // stall, leaves the tries sent again for their own answers.
  const auto at = [&](std::size_t index) {
    return std::find(fitting.begin(), fitting.end(), index) != fitting.end();
  };
  if (at(pattern_lines_)) return pattern_lines_;
  if (at(lines_.size())) return lines_.size();
  const auto after = std::find_if(fitting.begin(), fitting.end(),
                                  [&](std::size_t index) { return index >= pattern_lines_; });
  return after != fitting.end() ? *after : fitting.front();
}

std::optional<std::pair<std::size_t, std::size_t>> LinkSession::JumpPlaces() const {
  if (!jump_) return std::nullopt;
  std::size_t at = 0;
  while (at < lines_.size() && lines_[at].seq != jump_->line_seq) ++at;
  std::size_t fitted = 0;
  while (fitted < tries_.size() && tries_[fitted].abs != jump_->try_abs) ++fitted;
  if (at == lines_.size() || fitted == tries_.size()) return std::nullopt;
  return std::make_pair(at, fitted);
}

void LinkSession::WeighJump(const Line& line, Clock::time_point now) {
  const std::optional<std::pair<std::size_t, std::size_t>> places = JumpPlaces();
  std::size_t place = 0;
  if (places) {
    for (std::size_t j = 0; j < places->first; ++j) {
      place += lines_[j].meaning.kind == LineMeaning::Kind::kPattern;
    }
  }
  if (!places || places->second == place || pattern_lines_ + places->second < place) {
    jump_.reset();  // placed meanwhile
    return;
  }
  const auto [at, fitted] = *places;
  // Where this line stands if the jump holds, and where it stands by count: lines without
  // a pattern may be noise, or answers in their tries' places.
  const auto fits_at = [&](std::size_t index) {
    return index < tries_.size() && line.sent_before > tries_[index].abs &&
           FitsTry(line, tries_[index]);
  };
  const bool fits_jump =
      fits_at(pattern_lines_ + fitted - place) || fits_at(fitted + lines_.size() - at);
  const bool fits_count = fits_at(pattern_lines_) || fits_at(lines_.size());
  // From a unit whose answers are mostly wrong, a line that fits the jump's try fits it
  // by chance as likely as not.
  const bool mostly_wrong = std::popcount(failing_lately_) * 2 >= 32;
  if (fits_jump == fits_count || (fits_jump && mostly_wrong)) return;
  jump_.reset();
  if (fits_count) return;
  // The jumped line anchors its try, and the lines after it stand at their places by
  // count.
  PlaceWindow(fitted, at, now);
  PlaceOn(0, lines_.front(), now);
  TakeOut(1, 1);
}

bool LinkSession::Recurring(const Line& line, std::uint64_t case_index) const {
  // Where the cases share results often, as edge cases do, any result may be another's.
  if (recurring_cases_ * kRecurringShare > new_cases_) return true;
  // Its case's own earlier tries say nothing of how common the result is.
  const std::size_t own = static_cast<std::size_t>(
      std::count_if(recent_.begin(), recent_.end(), [&](const Try& recent) {
        return recent.case_index == case_index && recent.expected == line.meaning.pattern;
      }));
  if (judge_.ulps() == 0) return decided_results_.Count(line.meaning.pattern) > own;
  return std::any_of(recent_.begin(), recent_.end(), [&](const Try& recent) {
    return recent.case_index != case_index && FitsTry(line, recent);
  });
}

void LinkSession::NoteRecurrence(const Try& sent) {
  // Only results that tell their case count: zeros and comparisons anchor nothing.
  if (!sent.expected || !judge_.Distinctive(sent.operation, *sent.expected)) return;
  ++new_cases_;
  // Its own try is counted already among those waiting.
  if (expected_counts_[CountSlot(*sent.expected)] > 1 ||
      decided_results_.Count(*sent.expected) > 0) {
    ++recurring_cases_;
  }
}

bool LinkSession::SharedWithAnotherCase(const Line& line, std::uint64_t case_index) const {
  // With no ulps allowed, a line fits only the tries that expect its very pattern: where
  // one try at most does, it is the case's own.
  if (judge_.ulps() == 0 && expected_counts_[CountSlot(line.meaning.pattern)] <= 1) return false;
  return std::any_of(tries_.begin(), tries_.end(), [&](const Try& sent) {
    return sent.case_index != case_index && FitsTry(line, sent);
  });
}

LinkSession::Placement LinkSession::CountPlacement(std::size_t first_try, std::size_t tries,
                                                   std::size_t first_line,
                                                   std::size_t lines) const {
  const auto begin = tries_.begin() + static_cast<std::ptrdiff_t>(first_try);
  const auto end = begin + static_cast<std::ptrdiff_t>(tries);
  // A case sent again answers twice with one text: repeats tell a doubling line only where
  // every case was sent once.
  const bool sent_once =
      std::all_of(begin, end, [&](const Try& sent) { return StateOf(sent.case_index).sent == 1; });
  std::vector<WindowLine> window;
  window.reserve(lines);
  for (std::size_t j = first_line; j < first_line + lines; ++j) {
    window.push_back({lines_[j].meaning.kind == LineMeaning::Kind::kPattern, lines_[j].text,
                      sent_once && lines_[j].repeats});
  }
  const auto may_answer = [&](std::size_t line, std::size_t try_index) {
    return lines_[first_line + line].sent_before > tries_[first_try + try_index].abs;
  };
  const bool one_case = std::all_of(
      begin, end, [&](const Try& sent) { return sent.case_index == tries_[first_try].case_index; });
  Placement line_of =
      PlaceLines(tries, window, one_case, !settings_.dialect.answers.GivesNumber(), may_answer);
  for (std::size_t i = 0; i < tries; ++i) {
    if (!line_of[i]) continue;
    // A line cannot answer a try sent after its read began: then the count misleads.
    if (!may_answer(*line_of[i], i)) return Placement(tries);
    *line_of[i] += first_line;
  }
  return line_of;
}

bool LinkSession::PlaceWindow(std::size_t tries, std::size_t lines, Clock::time_point now,
                              Until until) {
  return Apply(CountPlacement(0, tries, 0, lines), lines, now, until);
}

bool LinkSession::PlaceEitherWay(std::size_t tries, Clock::time_point now) {
  const std::optional<std::pair<std::size_t, std::size_t>> jump = JumpPlaces();
  if (!jump || jump->second >= tries) return PlaceWindow(tries, lines_.size(), now);
  const auto [at, fitted] = *jump;
  const std::size_t lines = lines_.size();
  const Placement by_count = CountPlacement(0, tries, 0, lines);
  Placement by_jump = CountPlacement(0, fitted, 0, at);
  by_jump.push_back(at);
  const Placement after = CountPlacement(fitted + 1, tries - fitted - 1, at + 1, lines - at - 1);
  by_jump.insert(by_jump.end(), after.begin(), after.end());
  // Only what both readings give a try stands; the other tries go again.
  Placement agreed(tries);
  for (std::size_t i = 0; i < tries; ++i) {
    if (by_count[i] && by_jump[i] && lines_[*by_count[i]].text == lines_[*by_jump[i]].text) {
      agreed[i] = by_count[i];
    }
  }
  return Apply(agreed, lines, now, Until::kEnd);
}

bool LinkSession::Apply(const Placement& line_of, std::size_t lines, Clock::time_point now,
                        Until until) {
  const std::size_t tries = line_of.size();
  std::size_t patterns = 0;
  for (std::size_t j = 0; j < lines; ++j) {
    patterns += lines_[j].meaning.kind == LineMeaning::Kind::kPattern;
  }
  const bool whole = std::all_of(line_of.begin(), line_of.end(),
                                 [](const auto& placed) { return placed.has_value(); });
  // While answers may still come, a window that falls short waits for them.
  if (until == Until::kWhole && !whole && patterns <= tries) return false;
  RerunReason reason = RerunReason::kLostLine;
  if (patterns > tries) {
    counts_.extra_lines += patterns - tries;
    reason = RerunReason::kExtraLine;
  }
  const bool silenced = until == Until::kSilence;
  const std::size_t placed = static_cast<std::size_t>(
      std::count_if(line_of.begin(), line_of.end(), [](const auto& at) { return at.has_value(); }));
  if (lines > tries && placed < lines) noise_since_placed_ = true;
  bool all_placed = true;
  for (std::size_t i = 0; i < tries; ++i) {
    if (line_of[i]) {
      const Line& line = lines_[*line_of[i]];
      PlaceOn(i, line, now);
    } else {
      Unanswered(i, reason, silenced);
      all_placed = false;
    }
  }
  if (!all_placed && lines > 0) ++counts_.resyncs;
  TakeOut(tries, lines);
  return all_placed;
}

void LinkSession::TryCount(Clock::time_point now) {
  // Lines that came before the oldest try was sent answer none of the tries.
  bool dropped = false;
  while (!lines_.empty() && (tries_.empty() || lines_.front().sent_before <= tries_.front().abs)) {
    if (lines_.front().meaning.kind == LineMeaning::Kind::kPattern) ++counts_.extra_lines;
    PopLine();
    dropped = true;
  }
  if (dropped) CountMisfits();
  if (!Placeable()) return;
  if (!Proved() && now - QuietSince() < AnswerWait()) return;
  const std::size_t held = tries_.size();
  const bool all_placed = PlaceWindow(CountedTries(), lines_.size(), now, Until::kWhole);
  if (!tries_.empty() && tries_.size() == held) {
    // Left as it was: nothing to count again until another line comes.
    refused_at_ = last_line_;
    return;
  }
  // On a line that loses lines, fewer are held before the next count, so that some
  // batches get through whole.
  hold_limit_ = all_placed ? std::min(kMaxHeld, 2 * hold_limit_)
                           : std::max<std::size_t>(1, std::min(hold_limit_, held) / 2);
}

// The tries sent before the read of the last line waiting: the others can have no line
// among those.
std::size_t LinkSession::CountedTries() const {
  if (lines_.empty()) return 0;
  std::size_t counted = tries_.size();
  while (counted > 0 && tries_[counted - 1].abs >= lines_.back().sent_before) --counted;
  return counted;
}

bool LinkSession::Placeable() const {
  const std::size_t tries = CountedTries();
  if (tries == 0) return false;
  return pattern_lines_ >= tries || lines_.size() == tries;
}

// As many lines as tries, none repeating the one before it and each passing its try:
// nothing a single fault leaves looks like this.
bool LinkSession::Proved() const {
  return pattern_lines_ == CountedTries() && repeats_ == 0 && misfits_ == 0;
}

void LinkSession::PopLine() {
  const Line& front = lines_.front();
  if (front.meaning.kind == LineMeaning::Kind::kPattern) {
    --pattern_lines_;
    if (front.repeats) --repeats_;
    if (front.misfit) --misfits_;
  }
  lines_.pop_front();
}

void LinkSession::CountMisfits() {
  misfits_ = 0;
  std::size_t place = 0;
  for (Line& line : lines_) {
    if (line.meaning.kind != LineMeaning::Kind::kPattern) continue;
    line.misfit = place >= tries_.size() || !FitsTry(line, tries_[place]);
    if (line.misfit) ++misfits_;
    ++place;
  }
}

bool LinkSession::FitsTry(const Line& line, const Try& sent) const {
  if (!sent.expected) return false;
  const LineMeaning meaning = CaseJudge::ForCase(sent.operation, line.meaning);
  return meaning.kind == LineMeaning::Kind::kPattern &&
         judge_.Accepts(sent.operation, *sent.expected, meaning.pattern);
}

bool LinkSession::OneCase(std::size_t tries) const {
  return std::all_of(tries_.begin(), tries_.begin() + static_cast<std::ptrdiff_t>(tries),
                     [&](const Try& sent) { return sent.case_index == tries_.front().case_index; });
}

bool LinkSession::MayBeNeighbours(std::size_t try_index, const Line& line) const {
  // A repeat of the line before, which may be that line's case's answer again.
  if (line.repeats) return true;
  if (try_index + 1 < tries_.size() && FitsTry(line, tries_[try_index + 1])) return true;
  if (try_index > 0) return FitsTry(line, tries_[try_index - 1]);
  return !recent_.empty() && FitsTry(line, recent_.back());
}

void LinkSession::PlaceOn(std::size_t try_index, const Line& line, Clock::time_point now) {
  const Try& placed = tries_[try_index];
  CaseState& state = StateOf(placed.case_index);
  const LineMeaning meaning = CaseJudge::ForCase(placed.operation, line.meaning);
  Answer answer{judge_.Judge(state.numbered, UnitAnswer{line.text, meaning}, port_), false};
  if (Fails(answer.result) && !settings_.dialect.answers.GivesNumber()) {
    answer.doubtful =
        meaning.kind != LineMeaning::Kind::kPattern || MayBeNeighbours(try_index, line);
  }
  // A try presumed lost, or a case sent again, may have its answer from another try: its
  // time says nothing of the unit's.
  if (meaning.kind == LineMeaning::Kind::kPattern && !placed.presumed_lost && state.sent == 1) {
    NoteService(placed, line);
  }
  // Wrong patterns, not garbled lines, make a wrong answer that equals another case's
  // result likely.
  const bool wrong_pattern = Fails(answer.result) && answer.result.got.has_value();
  failing_lately_ = (failing_lately_ << 1) | (wrong_pattern ? 1u : 0u);
  state.answers.push_back(std::move(answer));
  --state.outstanding;
  last_placed_ = now;
  noise_since_placed_ = false;
}

void LinkSession::NoteService(const Try& placed, const Line& line) {
  const Clock::time_point since = std::max(placed.sent_at, line.previous_at);
  if (line.at <= since) return;
  // The longest time lately: each answer lets an old maximum fade by a 64th.
  service_ = std::max(std::min(line.at - since, kLongestService), service_ - service_ / 64);
}

void LinkSession::Unanswered(std::size_t try_index, RerunReason reason, bool silenced) {
  CaseState& state = StateOf(tries_[try_index].case_index);
  --state.outstanding;
  ++state.lost;
  state.why = reason;
  // A unit silent from the start gets the allowed tries; one that has answered, more.
  if (silenced && state.lost >= settings_.tries) state.silenced = true;
}

void LinkSession::Forget(const Try& done) {
  if (!done.expected) return;
  --expected_counts_[CountSlot(*done.expected)];
  Try recent;
  recent.case_index = done.case_index;
  recent.operation = done.operation;
  recent.expected = done.expected;
  // Only a case sent more than once can have a second answer still to come.
  recent.replaced = StateOf(done.case_index).sent > 1;
  recent_.push_back(recent);
  ++recent_counts_[CountSlot(*done.expected)];
  decided_results_.Add(*done.expected);
  const std::size_t kept = 2 * static_cast<std::size_t>(settings_.in_flight) + 16;
  while (recent_.size() > kept) {
    --recent_counts_[CountSlot(*recent_.front().expected)];
    recent_.pop_front();
  }
}

bool LinkSession::LateAnswer(const Line& line) const {
  if (judge_.ulps() == 0 && recent_counts_[CountSlot(line.meaning.pattern)] == 0) return false;
  // A line that fits a try still waiting, or that any try without an expected pattern
  // could have, may be that try's answer, out of its place by count.
  if (std::any_of(tries_.begin(), tries_.end(),
                  [&](const Try& sent) { return !sent.expected || FitsTry(line, sent); })) {
    return false;
  }
  return std::any_of(recent_.begin(), recent_.end(), [&](const Try& recent) {
    const LineMeaning meaning = CaseJudge::ForCase(recent.operation, line.meaning);
    return recent.replaced && FitsTry(line, recent) &&
           judge_.Distinctive(recent.operation, meaning.pattern) &&
           !Recurring(line, recent.case_index);
  });
}

void LinkSession::TakeOut(std::size_t tries, std::size_t lines) {
  std::vector<std::uint64_t> touched;
  touched.reserve(tries);
  for (std::size_t i = 0; i < tries; ++i) {
    Forget(tries_.front());
    touched.push_back(tries_.front().case_index);
    tries_.pop_front();
  }
  for (std::size_t j = 0; j < lines; ++j) PopLine();
  if (!lines_.empty()) CountMisfits();
  for (const std::uint64_t case_index : touched) Settle(case_index);
  Emit();
  if (phase_ == Phase::kStopping && tries_.empty() && !stop_ended_) EndStop(last_line_);
}

bool LinkSession::HasLiveTry(std::uint64_t case_index) const {
  return std::any_of(tries_.begin(), tries_.end(), [&](const Try& sent) {
    return sent.case_index == case_index && !sent.presumed_lost;
  });
}

bool LinkSession::MayGoAgain(const CaseState& state) const {
  return !state.silenced && state.sent < kLostTries * settings_.tries;
}

CaseResult LinkSession::Unstable(const CaseState& state) const {
  const auto failing = std::find_if(state.answers.begin(), state.answers.end(),
                                    [](const Answer& answer) { return Fails(answer.result); });
  CaseResult row = failing->result;
  row.verdict = Verdict::kUnstable;
  row.answer.clear();
  for (const Answer& answer : state.answers) {
    if (!row.answer.empty()) row.answer += " | ";
    row.answer += answer.result.answer;
  }
  return row;
}

void LinkSession::Settle(std::uint64_t case_index) {
  CaseState& state = StateOf(case_index);
  if (state.row || state.given || state.queued || state.outstanding > 0) return;
  const bool streaming = phase_ == Phase::kStreaming && failure_.empty();
  if (!state.answers.empty()) {
    const auto fails = [](const Answer& answer) { return Fails(answer.result); };
    const Answer& first = state.answers.front();
    if (std::none_of(state.answers.begin(), state.answers.end(), fails)) {
      state.row = first.result;
    } else if (!std::all_of(state.answers.begin(), state.answers.end(),
                            [&](const Answer& a) { return SameAnswer(a.result, first.result); })) {
      state.row = Unstable(state);
    } else if (state.answers.size() == 1 && first.doubtful && streaming &&
               state.sent < settings_.tries) {
      // Perhaps a neighbour's line or noise in the place of a lost answer: the case goes
      // again, and its answers show together.
      Rerun(case_index, first.result.verdict == Verdict::kGarbled ? RerunReason::kGarbled
                                                                  : RerunReason::kOtherAnswer);
      return;
    } else {
      state.row = first.result;
    }
    state.row->tries = state.sent;
    return;
  }
  if (!streaming) return;  // it stays unfinished
  if (MayGoAgain(state)) {
    Rerun(case_index, state.why);
    return;
  }
  const SilenceReason reason =
      state.why == RerunReason::kExtraLine ? SilenceReason::kManyLines : SilenceReason::kNoLine;
  ++counts_.silent_by[static_cast<std::size_t>(reason)];
  state.row = judge_.Judge(state.numbered, std::nullopt, port_);
  state.row->tries = state.sent;
}

void LinkSession::Rerun(std::uint64_t case_index, RerunReason reason) {
  CaseState& state = StateOf(case_index);
  if (state.queued || state.row || state.given) return;
  state.queued = true;
  state.why = reason;
  reruns_.push_back(case_index);
}

void LinkSession::Emit(bool in_any_order) {
  while (!cases_.empty() && (cases_.front().row || cases_.front().given)) {
    if (cases_.front().row) host_.Finish(std::move(*cases_.front().row));
    cases_.pop_front();
    ++cases_base_;
  }
  if (!in_any_order) return;
  for (CaseState& state : cases_) {
    if (!state.row) continue;
    host_.Finish(std::move(*state.row));
    state.row.reset();
    state.given = true;
  }
}

void LinkSession::TakeNumberedLine(std::string_view text, const LineMeaning& meaning,
                                   Clock::time_point now) {
  any_pattern_ = true;
  silent_timeouts_ = 0;
  std::optional<std::size_t> named;
  for (std::size_t i = 0; i < tries_.size(); ++i) {
    if (StateOf(tries_[i].case_index).numbered.number != *meaning.number) continue;
    if (!named || (tries_[*named].presumed_lost && !tries_[i].presumed_lost)) named = i;
  }
  Line line;
  line.text = std::string(text);
  line.meaning = meaning;
  line.at = now;
  line.previous_at = last_pattern_;
  line.sent_before = tries_sent_;
  last_pattern_ = now;
  if (!named) {
    ++counts_.extra_lines;
    return;
  }
  PlaceOn(*named, line, now);
  const std::uint64_t case_index = tries_[*named].case_index;
  Forget(tries_[*named]);
  tries_.erase(tries_.begin() + static_cast<std::ptrdiff_t>(*named));
  Settle(case_index);
  Emit();
  if (phase_ == Phase::kStopping && tries_.empty() && !stop_ended_) EndStop(now);
}

std::optional<std::size_t> LinkSession::OldestWaiting() const {
  // A line without a pattern may be the answer of the try in its place: it is awaited as
  // long as that line waits to be placed.
  for (std::size_t i = lines_.size(); i < tries_.size(); ++i) {
    if (!tries_[i].presumed_lost) return i;
  }
  return std::nullopt;
}

void LinkSession::TimeOut(Clock::time_point now) {
  const bool silent = Silent();
  silent_timeouts_ = silent ? silent_timeouts_ + 1 : 0;
  last_timeout_ = now;
  // Lines waiting for tries of several cases came up short: some answer went missing or
  // is late, and no count can say which. Cases sent again now would be counted among
  // those late answers; the patience decides. While the unit says nothing, it is stalled
  // or dead: its cases went again once, and more would only pile up in its input, to be
  // answered twice when it wakes.
  const bool counting = pattern_lines_ > 0 && !OneCase(tries_.size());
  const bool may_rerun = !counting && !silent;
  for (std::size_t i = lines_.size(); i < tries_.size(); ++i) {
    Try& waiting = tries_[i];
    if (waiting.presumed_lost) continue;
    waiting.presumed_lost = true;
    const CaseState& state = StateOf(waiting.case_index);
    if (may_rerun && state.answers.empty() && MayGoAgain(state) &&
        !HasLiveTry(waiting.case_index)) {
      Rerun(waiting.case_index, RerunReason::kTimeout);
      waiting.replaced = true;
    }
  }
}

void LinkSession::LoseEverything(Clock::time_point now) {
  // A unit that has answered lives, and only the count failed or a line was lost: the
  // cases go again. One that never answered has said nothing for the whole patience.
  const bool silenced = !any_pattern_;
  if (!silenced) {
    hold_limit_ = std::max<std::size_t>(1, std::min(hold_limit_, tries_.size()) / 2);
  }
  PlaceWindow(tries_.size(), lines_.size(), now, silenced ? Until::kSilence : Until::kEnd);
}

std::optional<Clock::time_point> LinkSession::TimeoutAt() const {
  const std::optional<std::size_t> oldest = OldestWaiting();
  if (!oldest) return std::nullopt;
  Clock::duration wait = AnswerWait();
  if (Silent()) {
    for (int i = 0; i < silent_timeouts_ && wait < SettleTime(); ++i) wait *= 2;
    wait = std::min(wait, SettleTime());
  }
  return std::max({tries_[*oldest].sent_at, last_pattern_, last_timeout_}) + wait;
}

std::optional<Clock::time_point> LinkSession::RepeatAt() const {
  if (!Placeable() || Proved() || refused_at_ == last_line_) return std::nullopt;
  return QuietSince() + AnswerWait();
}

// Where every try has a pattern line, only another pattern line can change the count: log
// lines meanwhile do not keep it waiting. Otherwise lines without a pattern may fill gaps.
Clock::time_point LinkSession::QuietSince() const {
  return pattern_lines_ >= CountedTries() ? last_pattern_ : last_line_;
}

std::optional<Clock::time_point> LinkSession::PatienceAt() const {
  const Clock::duration patience =
      settings_.in_flight == 1 ? SettleTime() : kPatience * SettleTime();
  // A count that fell short and no line since: nothing else will place these lines.
  if (refused_at_ && *refused_at_ == last_line_ && !tries_.empty()) return last_line_ + patience;
  if (tries_.size() <= pattern_lines_ || OldestWaiting()) return std::nullopt;
  return std::max(last_pattern_, last_timeout_) + patience;
}

std::optional<Clock::time_point> LinkSession::GiveUpAt() const {
  // Only lines beyond one per try, more than a window's worth: answers awaiting their
  // count are no noise, nor is a repeat among them.
  const std::size_t slack = 2 * static_cast<std::size_t>(settings_.in_flight) + 8;
  const bool piling = lines_.size() > tries_.size() + slack;
  if (!noise_since_placed_ && !piling) return std::nullopt;
  // Since the line was last quiet for a settle time, or an answer was placed.
  const Clock::time_point since =
      std::max(piling ? std::max(lines_.front().at, last_placed_) : last_placed_, quiet_ended_);
  return since + kQuietLimit * SettleTime();
}

void LinkSession::OnTimer(Clock::time_point now) {
  if (!failure_.empty()) return;
  const auto due = [&](const std::optional<Clock::time_point>& at) { return at && now >= *at; };
  if (phase_ == Phase::kStopping && !stop_ended_ &&
      (tries_.empty() || now >= stop_started_ + SettleTime())) {
    EndStop(now);
    return;
  }
  if (due(GiveUpAt())) {
    if (now - last_line_ < SettleTime()) {
      GiveUp("the line was never quiet: lines beyond one per case came for " +
             Milliseconds(now - std::max(last_placed_, quiet_ended_)) +
             " with no answer placed, so no answer can be told from noise (lines that are "
             "not answers can be left out with --ignore REGEX)");
      return;
    }
    LoseEverything(now);
  }
  if (due(RepeatAt())) TryCount(now);
  if (due(TimeoutAt())) TimeOut(now);
  if (due(PatienceAt())) LoseEverything(now);
  Pump(now);
}

std::optional<Clock::time_point> LinkSession::Deadline() const {
  if (!failure_.empty() || (phase_ == Phase::kStopping && stop_ended_)) return std::nullopt;
  std::optional<Clock::time_point> deadline;
  for (const auto& at : {TimeoutAt(), RepeatAt(), PatienceAt(), GiveUpAt()}) {
    if (at && (!deadline || *at < *deadline)) deadline = at;
  }
  if (phase_ == Phase::kStopping) {
    const Clock::time_point end = tries_.empty() ? stop_started_ : stop_started_ + SettleTime();
    if (!deadline || end < *deadline) deadline = end;
  }
  return deadline;
}

void LinkSession::Stop(Clock::time_point now) {
  // Rows leave from the next timer, not from here: the host may be handing rows over.
  if (phase_ == Phase::kStopping) return;
  phase_ = Phase::kStopping;
  stop_started_ = now;
}

void LinkSession::EndStop(Clock::time_point now) {
  stop_ended_ = true;
  // Nothing more is awaited: lines that match the tries in count are their answers.
  if (!tries_.empty() && pattern_lines_ == tries_.size() && repeats_ == 0) {
    PlaceWindow(tries_.size(), lines_.size(), now);
  }
  Emit(/*in_any_order=*/true);
}

bool LinkSession::Done() const {
  if (!failure_.empty()) return true;
  if (phase_ == Phase::kStopping) return stop_ended_;
  return exhausted_ && tries_.empty() && reruns_.empty() && cases_.empty();
}

std::uint64_t LinkSession::Unfinished() const {
  return static_cast<std::uint64_t>(
      std::count_if(cases_.begin(), cases_.end(),
                    [](const CaseState& state) { return !state.row && !state.given; }));
}

void LinkSession::GiveUp(std::string reason) {
  failure_ = std::move(reason);
  Emit(/*in_any_order=*/true);
}

}  // namespace fpw
