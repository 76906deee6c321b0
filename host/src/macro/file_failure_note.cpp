#include "macro/file_failure_note.hpp"

#include "host/objects.hpp"
#include "platform/last_error.hpp"
#include "platform/profile.hpp"
#include "platform/write_failure.hpp"

namespace host::macro {

std::optional<std::string> FileFailureNote(std::span<hostapi::OBJ_BASECLASS* const> args, hostapi::Status status) {
  if (status == hostapi::kOk) return std::nullopt;
  const DWORD error = GetLastError();
  if (error == ERROR_SUCCESS) return std::nullopt;
  const std::string file = platform::LastErrorFile();
  if (file.empty()) return std::nullopt;
  for (hostapi::OBJ_BASECLASS* arg : args) {
    const std::optional<std::string_view> name = arg != nullptr ? TextOf(arg) : std::nullopt;
    // File names are resolved as the profile calls resolve them, a name
    // without a folder standing in the INI folder.
    if (!name || platform::ProfilePath(*name) != file) continue;
    if (name->empty()) return "cannot write the file: its name is empty";
    return "cannot write " + file + ": " + platform::WhyNotWritten(file, error);
  }
  return std::nullopt;
}

}  // namespace host::macro
