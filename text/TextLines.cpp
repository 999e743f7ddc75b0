/*
 * Reads text line by line, from memory or from a file in chunks, and splits lines into fields.
 * `rest_` views what has not been given out yet; for a file it points into `buffer_`, which Fill
 * rewrites, so a line from Next holds only until the following call. A read error or an overlong
 * line sets `error_`, and Next then gives no more lines.
 */
#include "text/TextLines.h"

#include <cerrno>
#include <cstring>

namespace fpw {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kChunkBytes = 64 * 1024;

}  // namespace

void LineReader::FileCloser::operator()(std::FILE* file) const {
  // Standard input belongs to the whole process and stays open.
  if (file != stdin) std::fclose(file);
}

LineReader::LineReader(std::string_view text) : rest_(text) {
  if (rest_.starts_with(kByteOrderMark)) rest_.remove_prefix(kByteOrderMark.size());
  // Keeps Fill from reading `file_`, which this constructor does not set.
  at_end_ = true;
}

LineReader::LineReader(std::FILE* file) : file_(file) {}

std::optional<LineReader> LineReader::Open(const std::string& path, std::string& error) {
  std::FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  return FromFile(file);
}

LineReader LineReader::FromFile(std::FILE* file) {
  LineReader reader(file);
  if (reader.Fill() && reader.buffer_.starts_with(kByteOrderMark)) {
    reader.buffer_.erase(0, kByteOrderMark.size());
    // Erasing shifts the bytes, so the view has to be taken again.
    reader.rest_ = reader.buffer_;
  }
  return reader;
}

bool LineReader::Fill() {
  if (at_end_) return false;
  // Step 1: keep only what has not been given out, so the buffer holds at most one line
  // and one chunk.
  const std::string kept(rest_);
  // `rest_` points into `buffer_`, hence the copy before the overwrite.
  buffer_ = kept;
  // Step 2: one more chunk.
  const std::size_t old_size = buffer_.size();
  buffer_.resize(old_size + kChunkBytes);
  const std::size_t got = std::fread(buffer_.data() + old_size, 1, kChunkBytes, file_.get());
  buffer_.resize(old_size + got);
  rest_ = buffer_;
  // A short chunk is not yet the end; only a read of zero bytes is, and ferror tells a failure
  // from end of file.
  if (got == 0) {
    at_end_ = true;
    if (std::ferror(file_.get()) != 0) error_ = std::strerror(errno);
    return false;
  }
  return true;
}

bool LineReader::Next(std::string_view& line) {
  if (error_) return false;
  std::size_t end = rest_.find('\n');
  while (end == std::string_view::npos && !at_end_) {
    // Stops a file without line ends from growing the buffer on and on.
    if (rest_.size() > kMaxFileLineBytes) break;
    const std::size_t searched = rest_.size();
    if (!Fill()) break;
    // Fill moves the unread bytes to the front, so the search can resume past those already known
    // to hold no '\n'.
    end = rest_.find('\n', searched);
  }
  if (error_) return false;
  if ((end == std::string_view::npos ? rest_.size() : end) > kMaxFileLineBytes) {
    error_ = "line " + std::to_string(line_number_ + 1) + " is longer than " +
             std::to_string(kMaxFileLineBytes) + " bytes";
    return false;
  }
  // A last line without '\n' is still given out, while "a\n" yields one line and no empty one
  // after it.
  if (rest_.empty()) return false;
  ++line_number_;
  line_ended_ = end != std::string_view::npos;
  line = rest_.substr(0, end);
  rest_.remove_prefix(line_ended_ ? end + 1 : rest_.size());
  if (line.ends_with('\r')) line.remove_suffix(1);
  return true;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = line.find_first_not_of(" \t");
  while (start != std::string_view::npos) {
    const std::size_t end = line.find_first_of(" \t", start);
    fields.push_back(line.substr(start, end - start));
    // At the last field `end` is npos; substr cuts its count to fit, and this search returns npos,
    // ending the loop.
    start = line.find_first_not_of(" \t", end);
  }
  return fields;
}

bool IsBlankOrComment(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

}  // namespace fpw
