#include "check/report/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fpw {
namespace {

std::string Reason() { return std::strerror(errno); }

// The mode a new file gets under the process's umask, which mkstemp does not apply.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

FileReplacement::~FileReplacement() { Discard(); }

void FileReplacement::Discard() {
  if (owned_ && fd_ >= 0) close(fd_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
  fd_ = -1;
  owned_ = false;
  temporary_.clear();
}

bool FileReplacement::Open(const std::string& path, std::string& error) {
  Discard();
  path_ = path;
  if (path == "-") {
    fd_ = STDOUT_FILENO;
    return true;
  }
  // Through a symbolic link, the file it names is replaced, and the link stays.
  if (char* real = realpath(path.c_str(), nullptr)) {
    path_ = real;
    std::free(real);
  }
  struct stat status {};
  const bool exists = stat(path_.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) {
    fd_ = open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) {
      error = Reason();
      return false;
    }
    owned_ = true;
    return true;
  }
  const std::size_t slash = path_.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string pattern = folder + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  fd_ = mkostemp(buffer.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error = Reason();
    return false;
  }
  owned_ = true;
  temporary_ = buffer.data();
  // A file replaced keeps its mode; a new one gets the mode open() would give it.
  if (fchmod(fd_, exists ? status.st_mode & 07777 : NewFileMode()) != 0) {
    error = Reason();
    Discard();
    return false;
  }
  return true;
}

bool FileReplacement::Write(std::string_view bytes, std::string& error) {
  if (fd_ < 0) {
    error = std::strerror(EBADF);
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      error = Reason();
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool FileReplacement::Commit(std::string& error) {
  if (fd_ < 0) {
    error = std::strerror(EBADF);
    return false;
  }
  if (temporary_.empty()) {
    const bool closed = !owned_ || close(fd_) == 0;
    if (!closed) error = Reason();
    fd_ = -1;
    owned_ = false;
    return closed;
  }
  // The data reaches the disk before the name does, so that a crash of the machine
  // cannot leave the file's name on no data.
  if (fdatasync(fd_) != 0 || close(fd_) != 0) {
    error = Reason();
    fd_ = -1;
    owned_ = false;
    Discard();
    return false;
  }
  fd_ = -1;
  owned_ = false;
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = Reason();
    Discard();
    return false;
  }
  temporary_.clear();
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  FileReplacement file;
  return file.Open(path, error) && file.Write(bytes, error) && file.Commit(error);
}

}  // namespace fpw
