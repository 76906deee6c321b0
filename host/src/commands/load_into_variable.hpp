#pragma once
// The course LOADCGRAM, LOADXIC and LOADMS share: the file a macro names is
// given to the source of runs that answers the command's query
// (runs/run_sources.hpp), and what the source makes is put into the
// variable only once it is made, so a file that cannot be loaded leaves the
// variable as it was.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "runs/run_source.hpp"

namespace host::commands {

enum class LoadedKind { Chromatogram, Spectrum };

// What the command asks of the file's source.
using AskSource = std::function<runs::Loaded(const runs::RunSource& source, const runs::RunRequest& request)>;

// The variable (args[0]) checked to be one that holds an object, then
// `check` (when given: the refusal of the call's other arguments, or ""),
// then the file (args[1]) given to the source that answers `query`, and
// what `ask` gets of it put into the variable as a chromatogram or a
// spectrum; a note of the source's (an index not followed) is a warning.
HostOutcome LoadFromNamedFile(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args,
                              std::string_view command, runs::RunQuery query, LoadedKind kind, const AskSource& ask,
                              const std::function<std::string()>& check = {});

}  // namespace host::commands
