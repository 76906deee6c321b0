#pragma once
// Writes a file whole or not at all: a reader, a full disk, a crash or a
// killed process never leaves half a file at its name, and on any failure
// the old file stays byte for byte. For every file the platform, the
// plug-in and the host write (profile rewrites, results files, pictures,
// reports).
//
//   platform::files::WholeFileWriter file(path);
//   if (!file.Open() || !file.Write(text) || !file.Commit()) {
//     ... GetLastError() says why (see platform/last_error.hpp) ...
//   }
//
// How it is done, and what a caller can rely on:
// - Open makes a temporary file in the target's folder, named
//   NAME.~N.tmp (N from 1 to 100, the first free), or, when that name would
//   pass the folder's name limit, .HASH.~N.tmp (HASH: 16 hex digits of
//   NAME). It is made with O_CREAT | O_EXCL | O_NOFOLLOW, and every later
//   write, the fsync and the rename go through that descriptor and the
//   folder's descriptor: the temporary file is never opened by name again,
//   so a link put in its place is never followed.
// - The temporary file is locked (flock) while its writer lives. Before it
//   takes a name, a writer removes the temporary files of its own pattern
//   that no living writer holds (left by a killed process), if they are
//   the process user's own regular files.
// - Commit flushes the file (fsync), checks that the temporary name still
//   names it, renames it over the target, and flushes the folder.
// - A replaced regular file's permission bits are kept (never a set-user-id,
//   set-group-id or sticky bit), and its owner and group where the process
//   may set them; a new file, or one that replaces a link, gets 0666 less
//   the umask. A link at the target's name is replaced by the file itself.
// - A folder, a FIFO, a device or a socket at the target's name (or at
//   the end of a link there) is refused: it is not replaced by a file.
// - Any failure removes the temporary file (if its name still names it)
//   and sets the last-error value, with the target as LastErrorFile.
// - Profile writes are not its business: platform::CollectedProfile
//   (platform/profile.hpp) gathers them for a writer.
//
// Fault sites: "platform.create-temporary" (Open), "platform.write-file"
// (each piece of Write: half of the piece is written, then it fails as a
// full disk does), "platform.rename-temporary" (Commit); the argument is the
// target.
#include <string>
#include <string_view>

#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

namespace platform::files {

class PLATFORM_API WholeFileWriter {
 public:
  enum class Existing {
    kReplace,  // an existing file of that name is replaced
    kRefuse,   // the name must be free: Commit fails with ERROR_ALREADY_EXISTS otherwise
  };

  // Touches nothing yet. A relative target is taken from the current directory.
  explicit WholeFileWriter(std::string target, Existing existing = Existing::kReplace);
  // Not committed: the temporary file is removed.
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // Creates the temporary file. False (with the last error) when it cannot
  // be made or the target cannot be replaced by a file.
  bool Open();
  // Adds `bytes` to the end of the temporary file.
  bool Write(std::string_view bytes);
  // Puts the file in the target's place. After it, the writer is done.
  bool Commit();
  // Gives up: the temporary file is removed, the target untouched.
  void Abandon() noexcept;
  // For a file that a power cut may cost (a log): Commit renames without
  // flushing the file and the folder to the disk first. While the system
  // runs, every reader still sees the old file or the whole new one; after
  // a power cut the new one may be empty or missing.
  void SkipFlushes() { flushes_ = false; }

  const std::string& target() const { return target_; }
  // Whether this writer and `other`, both open, put their files at one name:
  // the same name in the same folder (the same device and inode), however
  // each target writes it ("r.csv", "./r.csv", "/data/r.csv",
  // "sub/../r.csv", a link to the folder).
  bool SameTarget(const WholeFileWriter& other) const noexcept;
  // The temporary file's full name while it is open; empty otherwise.
  const std::string& temporaryPath() const { return temporaryPath_; }
  bool isOpen() const { return file_ >= 0; }

  // Test face: `observer` is called at each point where the writer stands
  // between its system calls with the temporary file named, so that a test
  // can do there what another process could. Null stops it.
  enum class Step { kCreated, kWritten, kSynced, kRenamed };
  using StepObserver = void (*)(Step step, const std::string& temporaryPath, void* context);
  static void ObserveSteps(StepObserver observer, void* context);

 private:
  bool Fail(int error);       // from errno
  bool FailWith(DWORD code);  // a last-error code
  bool FailNamingNoFile();
  bool Inspect();
  bool CreateTemporary();
  bool Hold(int fd, const std::string& name);
  bool GiveOldMode();
  bool Rename();
  void Close() noexcept;
  void Observe(Step step) const;

  std::string target_;
  std::string folderPath_;
  std::string base_;           // the target's name inside its folder
  std::string temporaryName_;  // inside the folder
  std::string temporaryPath_;
  Existing existing_;
  int folder_ = -1;
  int file_ = -1;
  long nameMax_ = 0;           // of the folder's names; 0 when not known
  bool flushes_ = true;
  bool keepsOldMode_ = false;
  unsigned oldMode_ = 0;
  unsigned oldOwner_ = 0;
  unsigned oldGroup_ = 0;
};

}  // namespace platform::files
