/*
 * Writes a whole string to a file in binary mode, so that line ends go out as given, and turns a
 * failure into the system's reason.
 */
#include "check/cli/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fpw {

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Kept now because fclose may change errno.
  const int write_errno = errno;
  // Closing flushes the buffer, so a full disk may show only here.
  if (std::fclose(file) != 0 || !written) {
    error = std::strerror(written ? errno : write_errno);
    return false;
  }
  return true;
}

}  // namespace fpw
