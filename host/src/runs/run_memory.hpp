#pragma once
// What the host keeps of the runs a macro reads, while the macro runs:
// each source of runs may keep what it read of a file (an mzML run's
// catalog: where its spectra begin, their times and levels) against the
// file's identity, so the next command that reads the file reads only what
// it needs, and a file that changed is read again. A few files are kept,
// the least recently read giving way first, so a macro walking a thousand
// runs holds no more than the last few. It also remembers what the macro
// was told of each file, so a note about a file is given once.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "runs/file_identity.hpp"

namespace host::runs {

class RunMemory {
 public:
  static constexpr std::size_t kFilesKept = 8;

  // Where `source` keeps what it read of `file`: empty until it keeps
  // something. The reference holds until the next call.
  std::shared_ptr<void>& Slot(std::string_view source, const FileIdentity& file);
  // True the first time `note` is told of `file`.
  bool FirstTold(const FileIdentity& file, const std::string& note);

 private:
  struct Kept {
    std::string source;
    FileIdentity file;
    std::shared_ptr<void> facts;
    std::uint64_t lastUsed = 0;
  };
  std::array<Kept, kFilesKept> kept_;
  std::uint64_t uses_ = 0;
  std::set<std::pair<FileIdentity, std::string>, std::less<>> told_;
};

}  // namespace host::runs
