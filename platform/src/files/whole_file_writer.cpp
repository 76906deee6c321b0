#include "platform/whole_file_writer.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "files/piece_writes.hpp"
#include "files/temporary_names.hpp"
#include "platform/fault_sites.hpp"
#include "platform/faults.hpp"
#include "platform/last_error.hpp"

namespace platform::files {
namespace {

WholeFileWriter::StepObserver stepObserver = nullptr;
void* stepContext = nullptr;

int OpenFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that may be written but not listed still takes the file.
  if (fd < 0 && errno == EACCES) fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return fd;
}

}  // namespace

void WholeFileWriter::ObserveSteps(StepObserver observer, void* context) {
  stepObserver = observer;
  stepContext = context;
}

WholeFileWriter::WholeFileWriter(std::string target, Existing existing)
    : target_(std::move(target)), existing_(existing) {}

WholeFileWriter::~WholeFileWriter() { Abandon(); }

void WholeFileWriter::Observe(Step step) const {
  if (stepObserver != nullptr) stepObserver(step, temporaryPath_, stepContext);
}

bool WholeFileWriter::Fail(int error) { return FailWith(ErrorFromErrno(error)); }

bool WholeFileWriter::FailWith(DWORD code) {
  SetLastFileError(code, target_);
  Abandon();
  return false;
}

bool WholeFileWriter::Open() {
  if (folder_ >= 0) return false;  // opened once only
  if (faults::Enter(faults::Site::CreateTemporary, target_)) return Fail(EIO);
  const auto slash = target_.rfind('/');
  base_ = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  folderPath_ = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
  if (base_.empty() || base_ == "." || base_ == "..") return FailNamingNoFile();
  folder_ = OpenFolder(folderPath_);
  if (folder_ < 0) return FailWith(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
  return Inspect() && CreateTemporary();
}

// A target that ends in '/', "." or ".." names a folder, never a file. Why
// it cannot be written is what stands there: a folder; a file where its
// path wants a folder ("r.csv/" with r.csv a file: not a folder); nothing.
bool WholeFileWriter::FailNamingNoFile() {
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) return Fail(S_ISDIR(st.st_mode) ? EISDIR : ENOTDIR);
  return Fail(errno == ENOENT || errno == ENOTDIR ? ENOTDIR : errno);
}

// What stands at the target's name: whether a file may take its place, and
// the permissions the new file keeps.
bool WholeFileWriter::Inspect() {
  nameMax_ = ::fpathconf(folder_, _PC_NAME_MAX);
  if (nameMax_ > 0 && base_.size() > static_cast<std::size_t>(nameMax_)) return Fail(ENAMETOOLONG);
  struct stat own {};
  const bool named = ::fstatat(folder_, base_.c_str(), &own, AT_SYMLINK_NOFOLLOW) == 0;
  if (named && existing_ == Existing::kRefuse) return Fail(EEXIST);
  struct stat st {};
  if (::fstatat(folder_, base_.c_str(), &st, 0) != 0) {
    // Nothing there, or a link to nothing: the new file takes the name.
    return errno == ENOENT || Fail(errno);
  }
  if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
  if (!S_ISREG(st.st_mode)) return FailWith(ERROR_BAD_FILE_TYPE);
  if (named && S_ISREG(own.st_mode)) {
    keepsOldMode_ = true;
    oldMode_ = own.st_mode & 0777;  // never a set-id or sticky bit
    oldOwner_ = own.st_uid;
    oldGroup_ = own.st_gid;
  }
  return true;
}

bool WholeFileWriter::CreateTemporary() {
  // A replacement is made private and then given the old file's
  // permissions (fchmod is not narrowed by the umask); a new file is made
  // as any new file is.
  const mode_t mode = keepsOldMode_ ? 0600 : 0666;
  bool swept = false;
  for (int n = 1; n <= kTemporaryNames; ++n) {
    const std::string name = TemporaryName(base_, n, nameMax_);
    const int fd = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      if (Hold(fd, name)) return GiveOldMode();
      continue;
    }
    if (errno != EEXIST) return Fail(errno);
    if (swept) continue;
    // A name is taken: the files that killed writers left go now, all of
    // them, and the name is tried again.
    swept = true;
    for (int k = n; k <= kTemporaryNames; ++k) RemoveIfStale(folder_, TemporaryName(base_, k, nameMax_));
    --n;
  }
  return FailWith(ERROR_FILE_EXISTS);
}

// Locks the new file, unless a writer removing dead writers' files got to
// it first (it holds the lock, or the name is gone already).
bool WholeFileWriter::Hold(int fd, const std::string& name) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !NamesFile(folder_, name, fd)) {
    ::close(fd);
    return false;
  }
  file_ = fd;
  temporaryName_ = name;
  temporaryPath_ = (folderPath_ == "/" ? "" : folderPath_) + "/" + name;
  return true;
}

bool WholeFileWriter::GiveOldMode() {
  if (keepsOldMode_) {
    // Only a privileged process may give a file away; the group follows
    // where the process belongs to it.
    if (::fchown(file_, oldOwner_, oldGroup_) != 0 && ::fchown(file_, static_cast<uid_t>(-1), oldGroup_) != 0) {
      // The file stays the process's own.
    }
    if (::fchmod(file_, oldMode_) != 0) return Fail(errno);
  }
  Observe(Step::kCreated);
  return true;
}

bool WholeFileWriter::SameTarget(const WholeFileWriter& other) const noexcept {
  if (folder_ < 0 || other.folder_ < 0 || base_ != other.base_) return false;
  struct stat mine {};
  struct stat theirs {};
  if (::fstat(folder_, &mine) != 0 || ::fstat(other.folder_, &theirs) != 0) return false;
  return mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

bool WholeFileWriter::Write(std::string_view bytes) {
  if (file_ < 0) return false;
  while (!bytes.empty()) {
    if (!WriteNextPiece(file_, bytes, target_)) return Fail(errno);
    Observe(Step::kWritten);
  }
  return true;
}

bool WholeFileWriter::Commit() {
  if (file_ < 0) return false;
  if (flushes_ && ::fsync(file_) != 0) return Fail(errno);
  Observe(Step::kSynced);
  // Another program may have put something else at the temporary name:
  // that is not what was written, and it does not take the target's place.
  if (!NamesFile(folder_, temporaryName_, file_)) return FailWith(ERROR_FILE_INVALID);
  if (faults::Enter(faults::Site::RenameTemporary, target_)) return Fail(EIO);
  if (!Rename()) return Fail(errno);
  temporaryName_.clear();  // gone: nothing to remove any more
  Observe(Step::kRenamed);
  if (flushes_ && ::fsync(folder_) != 0) {
    // The rename cannot be taken back, and the file is whole under either
    // name; a folder that cannot be flushed (opened for its path only) is
    // not a failure.
  }
  Close();
  return true;
}

bool WholeFileWriter::Rename() {
  const char* from = temporaryName_.c_str();
  if (existing_ == Existing::kReplace) return ::renameat(folder_, from, folder_, base_.c_str()) == 0;
  if (::renameat2(folder_, from, folder_, base_.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL) return false;
  // A file system without that rename: a hard link fails as well when the
  // name is taken.
  if (::linkat(folder_, from, folder_, base_.c_str(), 0) != 0) return false;
  ::unlinkat(folder_, from, 0);
  return true;
}

void WholeFileWriter::Abandon() noexcept {
  if (file_ >= 0 && !temporaryName_.empty() && NamesFile(folder_, temporaryName_, file_)) {
    ::unlinkat(folder_, temporaryName_.c_str(), 0);
  }
  Close();
}

void WholeFileWriter::Close() noexcept {
  if (file_ >= 0) ::close(file_);
  if (folder_ >= 0) ::close(folder_);
  file_ = -1;
  folder_ = -1;
  temporaryName_.clear();
  temporaryPath_.clear();
}

}  // namespace platform::files
