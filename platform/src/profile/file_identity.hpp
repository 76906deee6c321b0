#pragma once
// What tells one state of a file from another without reading it: device,
// inode, size and the change times. A change that keeps the size and lands
// within the same tick of the file system's clock cannot be told apart;
// replacing a file (a new inode) or changing its length always can.
#include <sys/stat.h>

#include <string>

namespace platform::profile {

struct FileIdentity {
  bool known = false;   // false: never matches, the file has to be read
  bool exists = false;  // known and absent
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;

  static FileIdentity Of(const struct stat& st);
  static FileIdentity Absent();
  bool operator==(const FileIdentity& other) const;
};

// The identity of the file at `path` now; unknown when it cannot be asked.
FileIdentity IdentityOfPath(const std::string& path);

}  // namespace platform::profile
