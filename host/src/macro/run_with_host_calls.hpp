#pragma once
// Running a macro's text with the host's own commands and methods given:
// what RunMacroText (host/macro/run_macro.hpp) does once the host has made
// them ready (commands/run_macro.cpp). The language sees only the table of
// the host's calls and hands `context` to their handlers unopened.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "host/processor.hpp"
#include "macro/host_calls.hpp"

namespace host::macro {

// Parses `source`, checks every name it calls and runs it; the exit status
// and diagnostics of host/macro/run_macro.hpp.
// INCLUDE finds its files beside `folder`, the macro's folder.
int RunMacroText(CommandProcessor& processor, std::string_view source, const std::string& displayName,
                 const std::filesystem::path& folder, const HostCallTable& hostCalls,
                 commands::CommandContext& context, std::ostream& out, std::ostream& err);

}  // namespace host::macro
