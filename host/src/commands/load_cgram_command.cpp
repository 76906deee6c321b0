// LOADCGRAM var, "peaks.csv" [, "trace.csv"]: a chromatogram from a peak
// table, with an optional plot trace.
// LOADCGRAM var, "run.mzML" [, "TIC" | "BPC" | "id=ID" | "#N"]: a run's
// total-ion (the default) or base-peak chromatogram, or one it stores named
// by its id or its place, integrated into peaks.
#include "commands/load_into_variable.hpp"
#include "host/objects.hpp"

namespace host::commands {
namespace {

HostOutcome LoadCgram(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::optional<std::string_view> which = args[2] != nullptr ? TextOf(args[2]) : std::nullopt;
  return LoadFromNamedFile(context, args, "LOADCGRAM", runs::RunQuery::Chromatogram, LoadedKind::Chromatogram,
                           [&](const runs::RunSource& source, const runs::RunRequest& request) {
                             return source.Chromatogram(request, which);
                           });
}

}  // namespace

void RegisterLoadCgram(HostCallTable& table) {
  table.AddCommand({"LOADCGRAM",
                    {VariableParam("variable"), TextParam("file"), TextParam("trace or TIC/BPC/id=ID/#N", false)},
                    &LoadCgram,
                    "chromatogram from a CSV peak table rt_min,area,abundance [and a trace time_min,intensity], "
                    "or an mzML run's TIC, BPC or a stored chromatogram by id or place, integrated"});
}

}  // namespace host::commands
