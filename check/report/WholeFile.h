#pragma once

#include <string>
#include <string_view>

namespace fpw {

// A file that is written whole or not at all: the bytes go to a temporary file in the same
// folder (".run.csv.json.XXXXXX" beside "run.csv.json"), which Commit renames over the
// file. Until then, and whenever a write or the rename fails, the file keeps its last
// whole contents, and a crash leaves at most the temporary file. A path that names no
// regular file but a device or a fifo (/dev/null) is written in place, and "-" is
// standard output. Every failure says why with the system's reason (strerror).
class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // Removes the temporary file unless it was committed.
  ~FileReplacement();

  // Opens the temporary file (or the device, or standard output) for `path`.
  bool Open(const std::string& path, std::string& error);
  // Appends bytes; false with the reason once a write fails.
  bool Write(std::string_view bytes, std::string& error);
  // Writes the bytes out to the disk, then renames the temporary file over the path.
  bool Commit(std::string& error);
  // The file written, for a stream of its own over it (a dup of it, closed before Commit).
  int fd() const { return fd_; }

 private:
  void Discard();

  std::string path_;
  std::string temporary_;  // empty when the path is written in place
  int fd_ = -1;
  bool owned_ = false;  // fd_ is closed here (not standard output)
};

// Replaces the file at `path` with `bytes` through a FileReplacement; false with the
// reason in `error`:
//   ReplaceFile("/full/run.xml", text, error) -> false, error "No space left on device"
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace fpw
