/*
 * Writes a file's new content beside its target and puts it in place in one step. Create makes the
 * temporary file, Write appends to it any number of times, and Commit flushes and renames it. The
 * descriptor and the temporary name hold the state: both are set while writing, and both are
 * cleared once the writer has committed or failed. Every failure after creation goes through one
 * clean-up, which the destructor also uses for a writer left uncommitted.
 */
#include "files/replacing_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/faults.hpp"

namespace host::files {
namespace {

// Large pieces keep the system calls few; the fault site is met once a piece.
constexpr std::size_t kPiece = 1 << 20;

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// ".NAME.~PID.N.tmp" beside the target: hidden, and no other writer's,
// which O_EXCL makes sure of.
std::string TemporaryName(const std::string& target) {
  // Atomic, so writers on several threads of one process draw different numbers.
  static std::atomic<unsigned> counter{0};
  const auto slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // For "/data/r.txt" in process 42 the first name is "/data/.r.txt.~42.0.tmp". The base is cut to
  // 200 bytes to leave room for the additions within the usual 255-byte limit on a file name.
  return FolderOf(target) + "/." + base.substr(0, 200) + ".~" + std::to_string(::getpid()) + "." +
         std::to_string(counter.fetch_add(1)) + ".tmp";
}

bool WriteAll(int fd, std::string_view bytes, const std::string& target) {
  while (!bytes.empty()) {
    std::string_view piece = bytes.substr(0, kPiece);
    const bool failsHere = platform::faults::Enter("platform.write-file", target);
    // An armed piece of 1000 bytes writes 500, then reports ENOSPC.
    if (failsHere) piece = piece.substr(0, piece.size() / 2);  // the disk fills half-way through
    while (!piece.empty()) {
      const ssize_t n = ::write(fd, piece.data(), piece.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      piece.remove_prefix(static_cast<std::size_t>(n));
      // A write may take fewer bytes than asked, so both views advance by what was really written.
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (failsHere) {
      errno = ENOSPC;
      return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<ReplacingFile> ReplacingFile::Create(const std::string& target, std::string& error) {
  struct stat old {};
  const bool replaces = ::stat(target.c_str(), &old) == 0;
  if (replaces && S_ISDIR(old.st_mode)) {
    error = std::strerror(EISDIR);
    return nullptr;
  }
  // A name already taken is passed over; the next attempt draws a new counter value.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string temporary = TemporaryName(target);
    // A replacement starts readable by its owner alone, so its content is not open to others
    // before the old permissions are set.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replaces ? 0600 : 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      error = std::strerror(errno);
      return nullptr;
    }
    std::unique_ptr<ReplacingFile> file(new ReplacingFile(target, std::move(temporary), fd));
    // fchmod is not narrowed by the umask, so the old file's permissions
    // carry over exactly; a set-id bit never does.
    if (replaces && ::fchmod(fd, old.st_mode & 0777 & ~mode_t{S_ISUID | S_ISGID}) != 0) {
      file->Fail(error);
      return nullptr;
    }
    return file;
  }
  error = std::strerror(EEXIST);
  return nullptr;
}

ReplacingFile::ReplacingFile(std::string target, std::string temporary, int fd)
    : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}

ReplacingFile::~ReplacingFile() {
  if (fd_ < 0 && temporary_.empty()) return;
  std::string ignored;
  Fail(ignored);
}

bool ReplacingFile::Fail(std::string& error) {
  error = std::strerror(errno);
  // Closing and unlinking can change errno, so the first reason is kept and restored for the
  // caller.
  const int saved = errno;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  errno = saved;
  return false;
}

bool ReplacingFile::Write(std::string_view bytes, std::string& error) {
  if (fd_ < 0) {
    error = "the report was given up after an earlier failure";
    return false;
  }
  return WriteAll(fd_, bytes, target_) || Fail(error);
}

bool ReplacingFile::Commit(std::string& error) {
  if (fd_ < 0) {
    error = "the report was given up after an earlier failure";
    return false;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on incomplete content.
  if (::fsync(fd_) != 0) return Fail(error);
  const int fd = fd_;
  // Cleared before closing, so that Fail does not close the same number again, which might by then
  // belong to another file.
  fd_ = -1;
  if (::close(fd) != 0 || ::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(error);
  // With no temporary name left, the destructor has nothing to remove.
  temporary_.clear();
  // The new name lasts once the folder is on disk; the file is whole either way.
  const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already happened, so a folder that cannot be opened does not turn the commit
  // into a failure.
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

}  // namespace host::files
