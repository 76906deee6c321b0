#pragma once
// The common part of LOADCGRAM, LOADXIC and LOADMS: the file a macro names
// is given to the source of runs that reads it (runs/run_sources.hpp), and
// what that makes is put into the variable only once it is made, so a file
// that cannot be loaded leaves the variable as it was.
#include <string>
#include <string_view>
#include <variant>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "commands/object_variable.hpp"
#include "runs/run_source.hpp"

namespace host::commands {

// The file the macro called `name`, resolved as the macro's files are, with
// the source that reads it for `query` and what it is read with.
struct NamedRun {
  const runs::RunSource* source = nullptr;
  runs::RunRequest request;
};

// The named file's source, or the refusal naming the file (`command` and
// `variable` name the call, as some refusals show it).
std::variant<NamedRun, std::string> FindNamedRun(CommandContext& context, std::string_view command,
                                                 std::string_view variable, std::string_view name,
                                                 runs::RunQuery query);

enum class LoadedKind { Chromatogram, Spectrum };

// Puts what the source made into the variable, as a chromatogram or a
// spectrum; its note, if any, becomes a warning.
HostOutcome StoreLoaded(CommandContext& context, std::string_view variable, runs::Loaded loaded, LoadedKind kind);

}  // namespace host::commands
