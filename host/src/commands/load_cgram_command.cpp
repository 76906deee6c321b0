// LOADCGRAM var, "peaks.csv" [, "trace.csv"]: a chromatogram from a peak
// table, with an optional plot trace.
// LOADCGRAM var, "run.mzML" [, "TIC" | "BPC"]: a run's total-ion (the
// default) or base-peak chromatogram, integrated into peaks.
#include "commands/load_into_variable.hpp"
#include "host/objects.hpp"

namespace host::commands {
namespace {

HostOutcome LoadCgram(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::string_view variable = *TextOf(args[0]);
  const std::string_view name = *TextOf(args[1]);
  if (auto refusal = CheckObjectVariable(variable, "a chromatogram"); !refusal.empty()) {
    return HostOutcome::Refuse(refusal);
  }
  auto run = FindNamedRun(context, "LOADCGRAM", variable, name, runs::RunQuery::Chromatogram);
  if (auto* refusal = std::get_if<std::string>(&run)) return HostOutcome::Refuse(*refusal);
  const NamedRun& file = std::get<NamedRun>(run);
  const std::optional<std::string_view> which = args[2] != nullptr ? TextOf(args[2]) : std::nullopt;
  return StoreLoaded(context, variable, file.source->Chromatogram(file.request, which), LoadedKind::Chromatogram);
}

}  // namespace

void RegisterLoadCgram(HostCallTable& table) {
  table.AddCommand({"LOADCGRAM",
                    {VariableParam("variable"), TextParam("file"), TextParam("trace or TIC/BPC", false)},
                    &LoadCgram,
                    "chromatogram from a CSV peak table rt_min,area,abundance [and a trace time_min,intensity], "
                    "or an mzML run's TIC or BPC, integrated"});
}

}  // namespace host::commands
