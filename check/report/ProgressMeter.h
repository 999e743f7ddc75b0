#pragma once

#include <QElapsedTimer>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fpw {

// The progress of a run on stderr. On a terminal one line, redrawn at most ten times a
// second, with the time left when the run's length is known (a level, a vector file,
// --cases):
//   412/1000 cases, 2 failures, 9731 cases/s, 0:01 left
// Elsewhere (a log file, a CI job) the same text as a plain line every ten minutes. A
// terminal of TERM=dumb gets no escape code: the line is redrawn over with blanks.
class ProgressMeter {
 public:
  ProgressMeter(std::FILE* out, bool terminal, std::uint64_t total);

  void Update(std::uint64_t done, std::uint64_t failures);
  // Clears the terminal line before the summary.
  void Finish();

  static std::string Text(std::uint64_t done, std::uint64_t total, std::uint64_t failures,
                          double seconds);

 private:
  std::FILE* out_;
  // Shows `text` over the line drawn last.
  void Redraw(const std::string& text);

  bool terminal_;
  bool escapes_ = true;  // the terminal takes escape codes (\033[K)
  std::size_t shown_width_ = 0;
  std::uint64_t total_;
  QElapsedTimer clock_;
  qint64 last_shown_ms_ = 0;
  bool shown_ = false;
};

}  // namespace fpw
