#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fpw {

// The longest line a case file or report may hold. A file without line ends (a sparse
// file of NUL bytes, a binary picked by mistake) is refused at this length instead of
// being held whole.
inline constexpr std::size_t kMaxFileLineBytes = 64 * 1024;

// The lines of a text file, one at a time, without their line ends (LF or CR LF), so that
// a file of any length takes the memory of its longest line. A byte order mark at the
// very start is skipped. A last line without a line end counts; the empty rest after a
// final line end does not.
//   "\xEF\xBB\xBFa\r\nb" -> "a" (ended), "b" (not ended)
class LineReader {
 public:
  // Reads `text`, which must outlive the reader.
  explicit LineReader(std::string_view text);
  // Reads a file ("-" for standard input); nothing when it cannot be opened, with the
  // reason in `error` ("No such file or directory").
  static std::optional<LineReader> Open(const std::string& path, std::string& error);
  // Reads a file already open (such as a stream that decompresses), which it closes.
  static LineReader FromFile(std::FILE* file);

  // The next line, valid until the next call; false at the end and on trouble (error()).
  bool Next(std::string_view& line);
  // The number of the line Next gave last, from 1.
  std::uint64_t line_number() const { return line_number_; }
  // Whether the line Next gave last had its line end.
  bool line_ended() const { return line_ended_; }
  // Why reading stopped early: a read error or a line longer than kMaxFileLineBytes.
  const std::optional<std::string>& error() const { return error_; }

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const;
  };

  explicit LineReader(std::FILE* file);
  // Reads more of the file into the buffer; false at its end or on a read error.
  bool Fill();

  std::unique_ptr<std::FILE, FileCloser> file_;
  std::string buffer_;     // file contents not yet given out
  std::string_view rest_;  // what is left: of the text, or of buffer_
  std::uint64_t line_number_ = 0;
  bool line_ended_ = false;
  bool at_end_ = false;
  std::optional<std::string> error_;
};

// The fields of a line, separated by any run of blanks and tabs.
//   " 3F800000\t40000000  " -> "3F800000", "40000000"
std::vector<std::string_view> SplitFields(std::string_view line);

// Whether a line of a case file or report carries nothing: empty, blanks, or a '#' comment.
bool IsBlankOrComment(std::string_view line);

}  // namespace fpw
