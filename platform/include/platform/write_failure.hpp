#pragma once
// Why a file could not be written, in words for a message: the error the
// failed call met (a last-error value, platform/last_error.hpp), made
// precise by what stands at the path now where the error leaves a question
// open (which folder is missing, what refused the permission).
#include <string>

#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

namespace platform {

// For example "the folder /data/qc does not exist", "read-only file
// system", "disk full (No space left on device)", "not allowed: the folder
// /srv/shared is sticky and the file belongs to another user, who alone may
// replace it", "it is a FIFO, not a regular file".
PLATFORM_API std::string WhyNotWritten(const std::string& path, DWORD error);

// The reason for the last-error value as it stands (set to 0 before the
// writing began); empty when it holds none.
PLATFORM_API std::string WhyLastWriteFailed(const std::string& path);

}  // namespace platform
