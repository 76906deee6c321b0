// LOADXIC var, "run.mzML", mz [, tolerance]: a run's extracted-ion
// chromatogram, integrated into peaks.
#include "commands/load_into_variable.hpp"
#include "host/objects.hpp"

namespace host::commands {
namespace {

constexpr double kDefaultTolerance = 0.01;

HostOutcome LoadXic(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::string_view variable = *TextOf(args[0]);
  const std::string_view name = *TextOf(args[1]);
  const double mz = AsNumber(args[2])->value;
  const double tolerance = args[3] != nullptr ? AsNumber(args[3])->value : kDefaultTolerance;
  if (auto refusal = CheckObjectVariable(variable, "a chromatogram"); !refusal.empty()) {
    return HostOutcome::Refuse(refusal);
  }
  if (!(mz > 0)) return HostOutcome::Refuse("the m/z must be above 0");
  if (!(tolerance > 0)) return HostOutcome::Refuse("the tolerance must be above 0");
  auto run = FindNamedRun(context, "LOADXIC", variable, name, runs::RunQuery::IonChromatogram);
  if (auto* refusal = std::get_if<std::string>(&run)) return HostOutcome::Refuse(*refusal);
  const NamedRun& file = std::get<NamedRun>(run);
  return StoreLoaded(context, variable, file.source->IonChromatogram(file.request, mz, tolerance),
                     LoadedKind::Chromatogram);
}

}  // namespace

void RegisterLoadXic(HostCallTable& table) {
  table.AddCommand({"LOADXIC",
                    {VariableParam("variable"), TextParam("mzML run"), NumberParam("m/z"),
                     NumberParam("tolerance", false)},
                    &LoadXic,
                    "extracted-ion chromatogram of an mzML run: its MS1 intensities within m/z +- tolerance (0.01), "
                    "integrated"});
}

}  // namespace host::commands
