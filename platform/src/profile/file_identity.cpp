/*
 * Turns what stat reports into a snapshot that can be compared with an earlier one, so that a
 * caller learns whether a file must be read again.
 */
#include "profile/file_identity.hpp"

#include <cerrno>

namespace platform::profile {

FileIdentity FileIdentity::Of(const struct stat& st) {
  FileIdentity id;
  id.known = true;
  id.exists = true;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.mtimeSec = static_cast<long>(st.st_mtim.tv_sec);
  id.mtimeNsec = st.st_mtim.tv_nsec;
  id.ctimeSec = static_cast<long>(st.st_ctim.tv_sec);
  id.ctimeNsec = st.st_ctim.tv_nsec;
  return id;
}

FileIdentity FileIdentity::Absent() {
  FileIdentity id;
  id.known = true;
  return id;
}

bool FileIdentity::operator==(const FileIdentity& o) const {
  // Two unknown identities differ as well, even one compared with itself, so a failed stat leads
  // to a fresh read.
  if (!known || !o.known) return false;
  if (exists != o.exists) return false;
  if (!exists) return true;
  return device == o.device && inode == o.inode && size == o.size && mtimeSec == o.mtimeSec &&
         mtimeNsec == o.mtimeNsec && ctimeSec == o.ctimeSec && ctimeNsec == o.ctimeNsec;
}

FileIdentity IdentityOfPath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return FileIdentity::Of(st);
  // Only ENOENT proves absence; another error, such as EACCES, gives the unknown identity.
  if (errno == ENOENT) return FileIdentity::Absent();
  return FileIdentity{};
}

}  // namespace platform::profile
