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
  fs::path canonical;  // where it does not exist
};

FileIdentity IdentityOf(const std::string& path) {
  FileIdentity identity;
  identity.path = path;
  std::error_code error;
  const fs::file_status status = fs::status(identity.path, error);
  identity.exists = !error && fs::exists(status);
  if (identity.exists) {
    identity.is_device = fs::is_character_file(status) || fs::is_block_file(status);
    return identity;
  }
  identity.canonical = fs::weakly_canonical(identity.path, error);
  if (error) identity.canonical = fs::absolute(identity.path, error).lexically_normal();
  return identity;
}

// One device and inode where both exist, one canonical path where neither does. Two
// devices are compared by their canonical paths, which resolve the links of
// /dev/serial/by-id: the standard library compares no inodes of devices.
bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists != b.exists) return false;
  std::error_code error;
  if (!a.exists) return a.canonical == b.canonical;
  if (a.is_device && b.is_device) {
    std::error_code other_error;
    const fs::path canonical_a = fs::canonical(a.path, error);
    const fs::path canonical_b = fs::canonical(b.path, other_error);
    return !error && !other_error && canonical_a == canonical_b;
  }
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
    if (files[i].path == "-") continue;
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (files[j].path == "-" || !SameFile(identities[i], identities[j])) continue;
      if (!MayNotShare(files[i], files[j], identities[i])) continue;
      return files[i].name + " '" + files[i].path + "' and " + files[j].name + " '" +
             files[j].path + "' are the same file";
    }
  }
  return std::nullopt;
}

}  // namespace fpw
