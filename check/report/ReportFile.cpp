#include "check/report/ReportFile.h"

#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace fpw {
namespace {

ssize_t ReadGzip(void* cookie, char* buffer, std::size_t size) {
  const auto file = static_cast<gzFile>(cookie);
  const int read = gzread(file, buffer, static_cast<unsigned>(size));
  if (read >= 0) return read;
  int code = Z_OK;
  gzerror(file, &code);
  // A file cut short (a run killed as it wrote) ends where it ends.
  if (code == Z_BUF_ERROR) return 0;
  errno = code == Z_ERRNO ? errno : EIO;
  return -1;
}

ssize_t WriteGzip(void* cookie, const char* buffer, std::size_t size) {
  const auto file = static_cast<gzFile>(cookie);
  if (size == 0) return 0;
  // Each write is one batch of whole rows, flushed so that the rows can be read back.
  if (gzwrite(file, buffer, static_cast<unsigned>(size)) != static_cast<int>(size) ||
      gzflush(file, Z_SYNC_FLUSH) != Z_OK) {
    int code = Z_OK;
    gzerror(file, &code);
    if (code != Z_ERRNO) errno = EIO;
    return -1;
  }
  return static_cast<ssize_t>(size);
}

int CloseGzip(void* cookie) {
  const int closed = gzclose(static_cast<gzFile>(cookie));
  if (closed == Z_OK) return 0;
  if (closed != Z_ERRNO) errno = EIO;
  return EOF;
}

}  // namespace

bool IsGzipPath(const std::string& path) { return path.ends_with(".gz"); }

std::optional<LineReader> OpenTextLines(const std::string& path, std::string& error) {
  if (!IsGzipPath(path)) return LineReader::Open(path, error);
  const gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = errno != 0 ? std::strerror(errno) : "cannot read it as gzip";
    return std::nullopt;
  }
  std::FILE* stream = fopencookie(file, "r", {ReadGzip, nullptr, nullptr, CloseGzip});
  if (stream == nullptr) {
    error = std::strerror(errno);
    gzclose(file);
    return std::nullopt;
  }
  return LineReader::FromFile(stream);
}

std::FILE* OpenWriteStream(int fd, bool gzip, std::string& error) {
  if (!gzip) {
    std::FILE* stream = fdopen(fd, "w");
    if (stream == nullptr) {
      error = std::strerror(errno);
      close(fd);
    }
    return stream;
  }
  const gzFile file = gzdopen(fd, "wb");
  if (file == nullptr) {
    error = std::strerror(errno != 0 ? errno : ENOMEM);
    close(fd);
    return nullptr;
  }
  std::FILE* stream = fopencookie(file, "w", {nullptr, WriteGzip, nullptr, CloseGzip});
  if (stream == nullptr) {
    error = std::strerror(errno);
    gzclose(file);
    return nullptr;
  }
  // A batch of rows is one write of the stream, not one each 4 KiB.
  std::setvbuf(stream, nullptr, _IOFBF, 1 << 16);
  return stream;
}

}  // namespace fpw
