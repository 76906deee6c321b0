#pragma once
// A file system of a few kilobytes, to fill up for real: a tmpfs mounted
// in a mount namespace of the test process's own (so nothing outside the
// process sees it, and it goes with the process). It needs root; where it
// cannot be had, available() is false and the test says so and skips.
#include <cstddef>
#include <string>

namespace profile_test {

class SmallDisk {
 public:
  SmallDisk(const std::string& path, std::size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool available() const { return mounted_; }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  bool mounted_ = false;
};

// The names in `folder`, sorted.
std::string FolderListing(const std::string& folder);

}  // namespace profile_test
