// LOADMS var, "spectrum.csv": a spectrum from a peak table.
// LOADMS var, "run.mzML", rt: the run's MS1 spectrum nearest rt minutes.
#include "commands/load_into_variable.hpp"
#include "host/objects.hpp"

namespace host::commands {
namespace {

HostOutcome LoadMs(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::string_view variable = *TextOf(args[0]);
  const std::string_view name = *TextOf(args[1]);
  if (auto refusal = CheckObjectVariable(variable, "a spectrum"); !refusal.empty()) {
    return HostOutcome::Refuse(refusal);
  }
  auto run = FindNamedRun(context, "LOADMS", variable, name, runs::RunQuery::Spectrum);
  if (auto* refusal = std::get_if<std::string>(&run)) return HostOutcome::Refuse(*refusal);
  const NamedRun& file = std::get<NamedRun>(run);
  const std::optional<double> minutes = args[2] != nullptr ? std::optional(AsNumber(args[2])->value) : std::nullopt;
  return StoreLoaded(context, variable, file.source->Spectrum(file.request, minutes), LoadedKind::Spectrum);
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
