/*
 * Mounts a tmpfs of limited size over a folder for as long as the object lives, after moving the
 * process once into a private mount namespace. Where the namespace or the mount cannot be had,
 * mounted_ stays false and nothing is unmounted later.
 */
#include "small_disk.hpp"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace profile_test {
namespace {

bool OwnMountNamespace() {
  // A static, so unshare runs once per process and later disks reuse its answer, a failure
  // included.
  static const bool own = [] {
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) return false;
    // Mounts made from now on stay in this process.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  return own;
}

}  // namespace

SmallDisk::SmallDisk(const std::string& path, std::size_t bytes) : path_(path) {
  ::mkdir(path.c_str(), 0755);
  if (!OwnMountNamespace()) return;
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH takes the mount away even while a file on it is still open, where a plain unmount
  // would fail as busy.
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
}

std::string FolderListing(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const auto& n : names) listing += n + " ";
  return listing;
}

}  // namespace profile_test
