#include "resultsfile/replacement_file.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/files.hpp"
#include "platform/profile.hpp"

namespace quillet::resultsfile {
namespace {
// Names tried before giving up: each one taken is a leftover of a run that
// did not end, or another writer of the same file at the same moment.
constexpr int kNamesTried = 100;
}  // namespace

ReplacementFile::~ReplacementFile() {
  if (created_) DeleteFileA(temporary_.c_str());
}

bool ReplacementFile::Create() {
  // A folder, device or pipe in the results file's place cannot be
  // replaced by a file: that is a file that cannot be created, as when it
  // was opened for writing in place.
  std::error_code ec;
  const auto status = std::filesystem::status(target_, ec);
  // The file type asked of the status itself: the free functions
  // (exists, is_regular_file) are inline functions of namespace std, which
  // an unoptimised build would export from the plug-in.
  using std::filesystem::file_type;
  const file_type type = status.type();
  if (!ec && type != file_type::none && type != file_type::not_found && type != file_type::regular) return false;
  for (int n = 1; n <= kNamesTried; ++n) {
    // (snprintf, not std::to_string: its digit table would be a unique
    // symbol that keeps the plug-in from being unloaded.)
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".~%d.tmp", n);
    std::string name = target_ + suffix;
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      // Taken: try the next name. Any other failure will not go away.
      HANDLE existing = CreateFileA(name.c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
      if (existing == INVALID_HANDLE_VALUE) return false;
      CloseHandle(existing);
      continue;
    }
    CloseHandle(file);
    temporary_ = std::move(name);
    created_ = true;
    return true;
  }
  return false;
}

bool ReplacementFile::PutInPlace() {
  if (!created_) return false;
  // The flush form writes the whole file in one piece and flushes it to disk.
  if (WritePrivateProfileStringA(nullptr, nullptr, nullptr, temporary_.c_str()) == 0) return false;
  if (MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    return false;
  }
  created_ = false;
  return true;
}

}  // namespace quillet::resultsfile
