#pragma once
// A file written whole or not at all: the bytes go to a new temporary file
// beside the target, created for this writer alone (O_CREAT | O_EXCL) and
// written only through the descriptor that created it; Commit flushes it to
// disk, renames it over the target and flushes the folder. A writer that is
// not committed, or whose commit fails, removes its temporary file, so the
// file of that name stays exactly as it was. Each failure says the system's
// reason.
//
// Writes meet the platform's fault site "platform.write-file" (the argument
// being the target's path) as every whole-file write does: an armed call
// writes half of its piece and then fails as a full disk would.
#include <memory>
#include <string>
#include <string_view>

namespace host::files {

class ReplacingFile {
 public:
  // Creates the temporary file for `target`; null with the reason in
  // `error` ("Permission denied") when it cannot be made.
  static std::unique_ptr<ReplacingFile> Create(const std::string& target, std::string& error);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Adds `bytes` to the file. On failure the writer is spent: nothing more
  // is written and the temporary file goes.
  bool Write(std::string_view bytes, std::string& error);
  // Puts the file in place of the target. The new file has the old one's
  // permissions, without set-user-id and set-group-id; a new name gets
  // 0666 less the umask.
  bool Commit(std::string& error);

  const std::string& target() const { return target_; }

 private:
  ReplacingFile(std::string target, std::string temporary, int fd);
  bool Fail(std::string& error);

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
};

}  // namespace host::files
