// LOADCGRAM var, "peaks.csv" [, "trace.csv"]: a chromatogram from a peak
// table, with an optional plot trace.
// LOADCGRAM var, "run.mzML" [, "TIC" | "BPC" | "id=ID" | "#N"]: a run's
// total-ion (the default) or base-peak chromatogram, or one it stores named
// by its id or its place, integrated into peaks.
// LOADCGRAM var, "run.mzML", "UV" [, nm [, bandwidth]]: its UV trace, the
// stored one, or at nm from its diode-array spectra.
#include "commands/load_into_variable.hpp"
#include "host/objects.hpp"

namespace host::commands {
namespace {

HostOutcome LoadCgram(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  runs::ChromatogramAsk ask;
  if (args[2] != nullptr) ask.which = TextOf(args[2]);
  if (args[3] != nullptr) ask.nanometres = AsNumber(args[3])->value;
  if (args[4] != nullptr) ask.bandwidth = AsNumber(args[4])->value;
  return LoadFromNamedFile(context, args, "LOADCGRAM", runs::RunQuery::Chromatogram, LoadedKind::Chromatogram,
                           [&](const runs::RunSource& source, const runs::RunRequest& request) {
                             return source.Chromatogram(request, ask);
                           });
}

}  // namespace

void RegisterLoadCgram(HostCallTable& table) {
  table.AddCommand({"LOADCGRAM",
                    {VariableParam("variable"), TextParam("file"), TextParam("trace or TIC/BPC/UV/id=ID/#N", false),
                     NumberParam("nm", false), NumberParam("bandwidth", false)},
                    &LoadCgram,
                    "chromatogram from a CSV peak table rt_min,area,abundance [and a trace time_min,intensity], "
                    "or an mzML run's TIC, BPC, UV trace (stored, or at nm over a band of bandwidth nm, 4) or a stored "
                    "chromatogram by id or place, integrated"});
}

}  // namespace host::commands
