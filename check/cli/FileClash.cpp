#include "check/cli/FileClash.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fpw {
namespace {

namespace fs = std::filesystem;

struct FileIdentity {
  fs::path path;
  bool exists = false;
  bool is_device = false;
  fs::path canonical;  // absolute: of a device, or of a path that does not exist yet
};

FileIdentity IdentityOf(const std::string& path) {
  FileIdentity identity;
  identity.path = path;
  std::error_code error;
  const fs::file_status status = fs::status(identity.path, error);
  identity.exists = !error && fs::exists(status);
  identity.is_device =
      identity.exists && (fs::is_character_file(status) || fs::is_block_file(status));
  if (identity.exists && !identity.is_device) return identity;
  // Made absolute first: weakly_canonical leaves a relative path that does not exist
  // relative, and "run.csv" would not meet "./run.csv".
  const fs::path absolute = fs::absolute(identity.path, error).lexically_normal();
  identity.canonical = fs::weakly_canonical(absolute, error);
  if (error) identity.canonical = absolute;
  return identity;
}

// One device and inode for files, one canonical path (which resolves the links of
// /dev/serial/by-id) for devices, which std::filesystem::equivalent does not compare, and
// for paths that do not exist yet.
bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists != b.exists || a.is_device != b.is_device) return false;
  if (!a.exists || a.is_device) return a.canonical == b.canonical;
  std::error_code error;
  return fs::equivalent(a.path, b.path, error) && !error;
}

// Two inputs may share a file, and so may two outputs that keep nothing (a device); a
// port shares none.
bool MayNotShare(const NamedFile& a, const NamedFile& b, const FileIdentity& identity) {
  using Role = NamedFile::Role;
  if (a.role == Role::kPort || b.role == Role::kPort) return true;
  return (a.role == Role::kOutput || b.role == Role::kOutput) && !identity.is_device;
}

}  // namespace

std::optional<std::string> FindFileClash(std::span<const NamedFile> files) {
  std::vector<FileIdentity> identities;
  for (const NamedFile& file : files) identities.push_back(IdentityOf(file.path));
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      // "-" is standard input to an input and standard output to an output: one stream
      // cannot carry two files, nor be read twice.
      if (files[i].path == "-" || files[j].path == "-") {
        if (files[i].path != files[j].path || files[i].role != files[j].role) continue;
        return files[i].name + " '-' and " + files[j].name + " '-' are both standard " +
               (files[i].role == NamedFile::Role::kOutput ? "output" : "input");
      }
      if (!SameFile(identities[i], identities[j])) continue;
      if (!MayNotShare(files[i], files[j], identities[i])) continue;
      return files[i].name + " '" + files[i].path + "' and " + files[j].name + " '" +
             files[j].path + "' are the same file";
    }
  }
  return std::nullopt;
}

}  // namespace fpw
