#pragma once
// Running macros on a command processor, and listing what can be called.
//
// Exit statuses: 0 when the macro ran to its end; 1 when a command returned
// a non-zero status or the host refused a statement at run time (a wrong
// argument, a value of the wrong kind, a data file it cannot load); 2 for a
// syntax error, an unknown command or method, or a macro file that cannot be
// read. Diagnostics go to `err` as "FILE:LINE: error NNNNN: TEXT",
// "FILE:LINE: warning NNNNN: TEXT", "FILE:LINE: warning: TEXT" (a host
// command that went on without doing all it was asked), "FILE:LINE: error: TEXT" or
// "FILE:LINE: syntax error: TEXT"; PRINT writes to `out`.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "host/processor.hpp"

namespace host::macro {

inline constexpr int kExitOk = 0;
inline constexpr int kExitMacroError = 1;
inline constexpr int kExitUnusable = 2;

// A macro file larger than this is not read.
inline constexpr std::uintmax_t kLargestMacroFile = 16u * 1024u * 1024u;
// No text a macro makes (a literal, a join) may be longer than this many bytes.
inline constexpr std::size_t kLongestText = 1024u * 1024u;

// Runs `source`. `displayName` names the macro in diagnostics; relative data
// file names are resolved in `folder`.
int RunMacroText(CommandProcessor& processor, std::string_view source, const std::string& displayName,
                 const std::filesystem::path& folder, std::ostream& out, std::ostream& err);

// The folder of the host's own macros, where INCLUDE looks for a file the
// including macro's folder does not hold: `share/quillet/macros` beside the
// folder of the running program (the build tree is laid out the same way).
std::filesystem::path HostMacroFolder();

// Reads and runs the macro file `file` (named in diagnostics as given).
int RunMacroFile(CommandProcessor& processor, const std::filesystem::path& file, std::ostream& out,
                 std::ostream& err);

// "FILE:LINE" of the statement running now on this thread (the innermost
// macro's), as its diagnostics name it; "" while no macro runs. For an end
// that comes from outside the statement (a display that closed under a
// window it opened).
std::string RunningStatementPlace();

// One line a command or method, with its parameter kinds: the host's own
// commands and methods, then what the plug-in registered (commands, then
// methods by type).
void ListCommands(const CommandProcessor& processor, std::ostream& out);

}  // namespace host::macro
