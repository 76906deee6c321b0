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
#include <variant>
#include <vector>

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

// What a command asks of the file's source for several variables at once:
// one data set each, in their order.
using AskSourceForMany = std::function<std::variant<std::vector<runs::LoadedSet>, std::string>(
    const runs::RunSource& source, const runs::RunRequest& request)>;

// The same course for a list of variables (`variables`, checked already),
// the file args[1] read once: every chromatogram is made before any
// variable is set, so a file that cannot be loaded leaves them all as they
// were; each note is a warning.
HostOutcome LoadManyFromNamedFile(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args,
                                  std::string_view command, runs::RunQuery query,
                                  const std::vector<std::string>& variables, const AskSourceForMany& ask);

}  // namespace host::commands
