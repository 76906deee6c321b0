#pragma once
// Opens the plug-in's help file, "QUILLET.HLP" in the folder that the host
// variable _HELPPATH$ names.
#include <cstdint>

#include "hostapi/server.hpp"
#include "hostapi/win_types.hpp"

namespace quillet {

inline constexpr const char* kHelpFileName = "QUILLET.HLP";
inline constexpr int kHelpPathSize = 260;

// Help contexts of the three option dialogs.
inline constexpr std::uintptr_t kHelpRunOptions = 256;
inline constexpr std::uintptr_t kHelpReportOptions = 512;
inline constexpr std::uintptr_t kHelpPeakAlignment = 768;

// Builds the help file's path from the folder text: the folder is joined
// directly to the file name (it ends with its separator). A folder so long
// that the path would not fit in `size` bytes is dropped, and the bare file
// name is used, as when the folder cannot be read at all. Always terminated;
// nothing is written past `size` bytes.
void JoinHelpPath(const char* folder, char* path, int size);

// Asks the host to show help `command` (HELP_CONTENTS, HELP_CONTEXT) at
// `data` from the help file.
void ShowHelp(hostapi::CCpClient* client, UINT command, std::uintptr_t data);

}  // namespace quillet
