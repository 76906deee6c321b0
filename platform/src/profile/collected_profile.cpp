// Profile writes gathered for a whole-file writer, and written into it.
#include <optional>
#include <string>

#include "platform/last_error.hpp"
#include "platform/profile.hpp"
#include "platform/whole_file_writer.hpp"
#include "profile/profile_cache.hpp"

namespace platform {

CollectedProfile::CollectedProfile(files::WholeFileWriter& file) : file_(file) {
  try {
    path_ = ProfilePath(file.temporaryPath());  // the name as WritePrivateProfileStringA resolves it
    profile::ProfileCache::Instance().Collect(path_);
    // Set last, so the destructor discards the collected writes only if collecting really began.
    ok_ = true;
  } catch (...) {
    SetLastFileError(ERROR_NOT_ENOUGH_MEMORY, file.target());
  }
}

CollectedProfile::~CollectedProfile() {
  if (ok_) profile::DiscardProfile(path_);
}

bool CollectedProfile::WriteIntoFile() {
  if (!ok_) return false;
  std::optional<std::string> text;
  try {
    text = profile::ProfileCache::Instance().TakeCollected(path_);
  } catch (...) {
    // An exception and a missing text end in the same state, so both are reported below as lack of
    // memory, against the target's name rather than the temporary one.
    text.reset();
  }
  if (!text) {
    SetLastFileError(ERROR_NOT_ENOUGH_MEMORY, file_.target());
    return false;
  }
  // Tested before Write, so a text that is too large puts nothing into the file.
  if (text->size() > kLargestProfileFile) {
    SetLastFileError(ERROR_FILE_TOO_LARGE, file_.target());
    return false;
  }
  return file_.Write(*text);
}

}  // namespace platform
