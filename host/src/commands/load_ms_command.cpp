// LOADMS var, "spectrum.csv": a spectrum from a peak table.
// LOADMS var, "run.mzML", rt: the run's MS1 spectrum nearest rt minutes.
#include "commands/load_into_variable.hpp"
#include "host/objects.hpp"

namespace host::commands {
namespace {

HostOutcome LoadMs(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::optional<double> minutes = args[2] != nullptr ? std::optional(AsNumber(args[2])->value) : std::nullopt;
  return LoadFromNamedFile(context, args, "LOADMS", runs::RunQuery::Spectrum, LoadedKind::Spectrum,
                           [&](const runs::RunSource& source, const runs::RunRequest& request) {
                             return source.Spectrum(request, minutes);
                           });
}

}  // namespace

void RegisterLoadMs(HostCallTable& table) {
  table.AddCommand({"LOADMS",
                    {VariableParam("variable"), TextParam("file"), NumberParam("rt", false)},
                    &LoadMs,
                    "spectrum from a CSV peak table mz,abundance[,area], or an mzML run's MS1 spectrum nearest rt "
                    "minutes"});
}

}  // namespace host::commands
