// LOADMS var, "spectrum.csv": a spectrum from a peak table.
// LOADMS var, "run.mzML", rt: the run's MS1 spectrum nearest rt minutes.
#include "commands/load_into_variable.hpp"
#include "data/peak_tables.hpp"
#include "data/run_reader.hpp"
#include "host/objects.hpp"

namespace host::commands {
namespace {

HostOutcome LoadTable(CommandContext& context, std::string_view variable, std::string_view name) {
  auto set = LoadNamedTable(context, name, &data::SpectrumFrom);
  if (set.index() == 1) return HostOutcome::Refuse(std::get<1>(set));
  return StoreInVariable(context, variable, context.processor().MakeSpectrum(std::move(std::get<DataSet>(set))));
}

HostOutcome LoadRun(CommandContext& context, std::string_view variable, std::string_view name, double minutes) {
  auto run = OpenNamedRun(context, name);
  if (auto* refusal = std::get_if<std::string>(&run)) return HostOutcome::Refuse(*refusal);
  auto spectrum = data::ReadSpectrumNear(*std::get<0>(run), minutes);
  if (auto* reason = std::get_if<std::string>(&spectrum)) return HostOutcome::Refuse(RunRefusal(name, *reason));
  return StoreLoadedSet(context, variable, name, data::SpectrumFromRun(std::move(std::get<0>(spectrum)), name),
                              false);
}

HostOutcome LoadMs(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::string_view variable = *TextOf(args[0]);
  const std::string_view name = *TextOf(args[1]);
  if (auto refusal = CheckObjectVariable(variable, "a spectrum"); !refusal.empty()) {
    return HostOutcome::Refuse(refusal);
  }
  auto kind = RecogniseNamedFile(context, name);
  if (auto* refusal = std::get_if<std::string>(&kind)) return HostOutcome::Refuse(*refusal);
  const bool run = std::get<data::DataFileKind>(kind) == data::DataFileKind::Run;
  if (run && args[2] == nullptr) {
    return HostOutcome::Refuse(std::string(name) + ": a spectrum of a run is taken at a retention time: LOADMS " +
                               std::string(variable) + ", \"" + std::string(name) + "\", rt");
  }
  if (!run && args[2] != nullptr) {
    return HostOutcome::Refuse(std::string(name) + ": a retention time is given only with an mzML run, and this "
                               "is a CSV peak table");
  }
  if (!run) return LoadTable(context, variable, name);
  return LoadRun(context, variable, name, AsNumber(args[2])->value);
}

}  // namespace

void RegisterLoadMs(HostCallTable& table) {
  table.AddCommand({"LOADMS",
             {VariableParam("variable"), TextParam("file"), NumberParam("rt", false)},
             &LoadMs,
             "spectrum from a CSV peak table mz,abundance[,area], or an mzML run's MS1 spectrum nearest rt minutes"});
}

}  // namespace host::commands
