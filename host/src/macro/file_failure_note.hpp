#pragma once
// When a plug-in command fails because a file it was given could not be
// written, the plug-in's own message names neither the file nor why. The
// platform knows both: it keeps the error of the call that failed and the
// file that call concerned (GetLastError, platform::LastErrorFile), and the
// host names them after the message. The host knows nothing of the
// command: any text argument that names that file will do.
#include <optional>
#include <span>
#include <string>

#include "hostapi/objects.hpp"
#include "hostapi/status.hpp"

namespace host::macro {

// The note to show after a plug-in command that returned `status` with
// `args`, the last-error value having been cleared before the call;
// nothing when the failure was not that of a file the command was given.
std::optional<std::string> FileFailureNote(std::span<hostapi::OBJ_BASECLASS* const> args, hostapi::Status status);

}  // namespace host::macro
