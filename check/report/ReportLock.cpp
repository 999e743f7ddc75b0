/*
 * Keeps two runs from writing one report by holding a flock on the report file itself. Take opens
 * or creates the file and keeps its descriptor, and the destructor closes it, which gives up the
 * lock. BusyReportMessage works from the manifest alone, for a caller that was told kBusy.
 */
#include "check/report/ReportLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "check/report/RunManifest.h"

namespace fpw {

ReportLock::~ReportLock() {
  if (fd_ < 0) return;
  // Only the file created, still empty, and not one renamed over its name since.
  struct stat locked {};
  struct stat named {};
  if (!created_.empty() && fstat(fd_, &locked) == 0 && locked.st_size == 0 &&
      stat(created_.c_str(), &named) == 0 && named.st_ino == locked.st_ino &&
      named.st_dev == locked.st_dev) {
    // Done before the close, so that no other Take gets the lock between the size check and the
    // removal.
    unlink(created_.c_str());
  }
  close(fd_);
}

ReportLock::Outcome ReportLock::Take(const std::string& path, std::string& error) {
  if (path == "-") return Outcome::kTaken;
  // O_EXCL tells whether this call created the file, which decides if the destructor may remove
  // it. Neither open truncates, so the rows of an earlier run stay.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  const bool created = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return Outcome::kFailed;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, as close may change errno.
    const int lock_errno = errno;
    close(fd);
    if (lock_errno == EWOULDBLOCK) return Outcome::kBusy;
    error = std::strerror(lock_errno);
    return Outcome::kFailed;
  }
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
  created_ = created ? path : "";
  return Outcome::kTaken;
}

std::string BusyReportMessage(const std::string& report) {
  // Through a link to a report, the manifest is the one beside the report itself.
  std::error_code no_link;
  const std::filesystem::path real = std::filesystem::canonical(report, no_link);
  std::string ignored;
  const std::optional<RunManifest> manifest =
      ReadManifest(ManifestPath(no_link ? report : real.string()), ignored);
  std::string holder = "another run";
  // A manifest that is absent, or not marked as running, cannot name the holder, so the message
  // keeps "another run".
  if (manifest && manifest->state == "running" && manifest->pid != 0) {
    holder += " (process " + std::to_string(manifest->pid) + " on " + manifest->host +
              ", started " + manifest->started + ")";
  }
  return report + " is being written by " + holder + "; wait for it to end, or stop it and " +
         "--resume " + report;
}

}  // namespace fpw
