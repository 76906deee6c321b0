// LOADXIC var, "run.mzML", mz [, tolerance]: a run's extracted-ion
// chromatogram, integrated into peaks.
#include "commands/load_into_variable.hpp"
#include "host/objects.hpp"

namespace host::commands {
namespace {

constexpr double kDefaultTolerance = 0.01;

HostOutcome LoadXic(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const double mz = AsNumber(args[2])->value;
  const double tolerance = args[3] != nullptr ? AsNumber(args[3])->value : kDefaultTolerance;
  const auto window = [&]() -> std::string {
    if (!(mz > 0)) return "the m/z must be above 0";
    if (!(tolerance > 0)) return "the tolerance must be above 0";
    return {};
  };
  return LoadFromNamedFile(
      context, args, "LOADXIC", runs::RunQuery::IonChromatogram, LoadedKind::Chromatogram,
      [&](const runs::RunSource& source, const runs::RunRequest& request) {
        return source.IonChromatogram(request, mz, tolerance);
      },
      window);
}

}  // namespace

void RegisterLoadXic(HostCallTable& table) {
  table.AddCommand(
      {"LOADXIC",
       {VariableParam("variable"), TextParam("mzML run"), NumberParam("m/z"), NumberParam("tolerance", false)},
       &LoadXic,
       "extracted-ion chromatogram of an mzML run: its MS1 intensities within m/z +- tolerance (0.01), "
       "integrated"});
}

}  // namespace host::commands
