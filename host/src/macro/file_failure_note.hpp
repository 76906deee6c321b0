#pragma once
// When a plug-in command that writes a file fails with its file message,
// the plug-in's own text ("Cannot create file.", "File I/O failed") names
// neither the file nor why. The host knows both: the file the text argument
// stands for, and what the system says about that path now.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hostapi/objects.hpp"
#include "hostapi/status.hpp"

namespace host::macro {

// The note to show after the error of `command` (as registered) that
// returned `status` with `args`; nothing when there is none to add.
std::optional<std::string> FileFailureNote(std::string_view command, std::span<hostapi::OBJ_BASECLASS* const> args,
                                           hostapi::Status status);

// Why `path` cannot be written, as far as the system tells it without
// touching the file: a folder that is missing, a folder in place of the
// file, no permission, a read-only or full file system.
std::string WhyNotWritable(const std::string& path);

}  // namespace host::macro
