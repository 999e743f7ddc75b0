/*
 * Shows how far a run has come, either as one terminal line drawn over and over or as occasional
 * lines in a log. Update may be called after every case: it returns at once until the period has
 * passed, then builds the line with Text and draws or prints it. Finish wipes what Redraw left, so
 * it belongs before any other output.
 */
#include "check/report/ProgressMeter.h"

#include <cstdlib>
#include <string_view>

namespace fpw {
namespace {

constexpr qint64 kTerminalPeriodMs = 100;
// A log of an overnight run gets a status line every ten minutes, not thousands.
constexpr qint64 kPlainPeriodMs = 10 * 60'000;

// M:SS, or H:MM:SS from an hour on: 75 -> "1:15", 47000 -> "13:03:20".
std::string Clock(double seconds) {
  // The half rounds to the nearest second: 59.6 becomes 60 and reads "1:00".
  const auto whole = static_cast<unsigned long long>(seconds + 0.5);
  char text[48];
  if (whole < 3600) {
    std::snprintf(text, sizeof text, "%llu:%02llu", whole / 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", whole / 3600, whole / 60 % 60,
                  whole % 60);
  }
  return text;
}

}  // namespace

ProgressMeter::ProgressMeter(std::FILE* out, bool terminal, std::uint64_t total)
    : out_(out), terminal_(terminal), total_(total) {
  // A dumb terminal knows the carriage return and nothing of escape codes.
  const char* term = std::getenv("TERM");
  escapes_ = term == nullptr || std::string_view(term) != "dumb";
  clock_.start();
}

void ProgressMeter::Redraw(const std::string& text) {
  if (escapes_) {
    std::fprintf(out_, "\r%s\033[K", text.c_str());
  } else {
    // Blanks over what the last line had beyond this one.
    const std::size_t blanks = shown_width_ > text.size() ? shown_width_ - text.size() : 0;
    std::fprintf(out_, "\r%s%s", text.c_str(), std::string(blanks, ' ').c_str());
    // The blanks leave the cursor beyond the text; writing the text again brings it back to its
    // end.
    if (blanks > 0) std::fprintf(out_, "\r%s", text.c_str());
  }
  shown_width_ = text.size();
}

std::string ProgressMeter::Text(std::uint64_t done, std::uint64_t total, std::uint64_t failures,
                                double seconds) {
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  std::string text = std::to_string(done) + "/" + std::to_string(total) + " cases, " +
                     std::to_string(failures) + (failures == 1 ? " failure, " : " failures, ") +
                     std::to_string(static_cast<std::uint64_t>(rate)) + " cases/s";
  // Without a rate there is nothing to divide by, and with done above total the unsigned
  // difference would wrap. For 250 of 1000 cases in 5 s the rate is 50, and 750 / 50 gives "0:15
  // left".
  if (rate > 0 && done <= total) {
    text += ", " + Clock(static_cast<double>(total - done) / rate) + " left";
  }
  return text;
}

void ProgressMeter::Update(std::uint64_t done, std::uint64_t failures) {
  const qint64 now = clock_.elapsed();
  if (now - last_shown_ms_ < (terminal_ ? kTerminalPeriodMs : kPlainPeriodMs)) return;
  last_shown_ms_ = now;
  const std::string text = Text(done, total_, failures, static_cast<double>(now) / 1000.0);
  if (terminal_) {
    Redraw(text);
    shown_ = true;
  } else {
    std::fprintf(out_, "fpu-check: %s\n", text.c_str());
  }
  std::fflush(out_);
}

void ProgressMeter::Finish() {
  // Only a terminal line sets shown_, so a log gets no carriage return and a second call does
  // nothing.
  if (!shown_) return;
  Redraw("");
  std::fputc('\r', out_);
  std::fflush(out_);
  shown_ = false;
}

}  // namespace fpw
