#pragma once
// A file written under a temporary name beside the one it is to replace,
// and renamed over it only once it is whole and on disk: a reader, a full
// disk or a crash never leaves half a results file, and the old file stays
// exactly as it was until the new one takes its place.
#include <string>

namespace quillet::resultsfile {

class ReplacementFile {
 public:
  explicit ReplacementFile(std::string target) : target_(std::move(target)) {}
  // Removes the temporary file when it was not put in place.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Creates the empty temporary file ("<target>.~N.tmp", the first N free)
  // for temporary storage, so that its profile writes stay in memory until
  // it is flushed. False when no file can be created there.
  bool Create();
  const std::string& path() const { return temporary_; }

  // Brings its profile writes to disk and renames it over the target.
  // False when either fails; the target is then untouched.
  bool PutInPlace();

 private:
  std::string target_;
  std::string temporary_;
  bool created_ = false;
};

}  // namespace quillet::resultsfile
