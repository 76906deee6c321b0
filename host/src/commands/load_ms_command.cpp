// LOADMS var, "spectrum.csv": a spectrum from a peak table.
// LOADMS var, "run.mzML", rt: the run's MS1 spectrum nearest rt minutes.
// LOADMS var, "run.mzML", rt1, rt2 [, bg1, bg2]: the mean of the run's MS1
// spectra from rt1 to rt2 minutes, less the mean of those from bg1 to bg2,
// centroided.
#include "commands/load_into_variable.hpp"
#include "host/objects.hpp"

namespace host::commands {
namespace {

std::optional<double> NumberAt(std::span<hostapi::OBJ_BASECLASS* const> args, std::size_t i) {
  return args[i] != nullptr ? std::optional(AsNumber(args[i])->value) : std::nullopt;
}

// The ask the times make, or why they make none.
std::variant<runs::SpectrumAsk, std::string> AskOf(std::span<hostapi::OBJ_BASECLASS* const> args) {
  using Result = std::variant<runs::SpectrumAsk, std::string>;
  const std::optional<double> rt1 = NumberAt(args, 2), rt2 = NumberAt(args, 3), bg1 = NumberAt(args, 4),
                              bg2 = NumberAt(args, 5);
  runs::SpectrumAsk ask;
  if (!rt2) {
    if (bg1 || bg2) return Result(std::in_place_index<1>, "a background is given with a range: rt1, rt2, bg1, bg2");
    ask.at = rt1;
    return ask;
  }
  if (!rt1) return Result(std::in_place_index<1>, "a range needs its start: rt1, rt2");
  if (*rt2 < *rt1) return Result(std::in_place_index<1>, "the range's end rt2 comes before its start rt1");
  ask.range = runs::TimeRange{*rt1, *rt2};
  if (bg1.has_value() != bg2.has_value()) {
    return Result(std::in_place_index<1>, "a background range needs both its ends: bg1, bg2");
  }
  if (bg1) {
    if (*bg2 < *bg1) return Result(std::in_place_index<1>, "the background's end bg2 comes before its start bg1");
    ask.background = runs::TimeRange{*bg1, *bg2};
  }
  return ask;
}

HostOutcome LoadMs(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  auto ask = AskOf(args);
  return LoadFromNamedFile(
      context, args, "LOADMS", runs::RunQuery::Spectrum, LoadedKind::Spectrum,
      [&](const runs::RunSource& source, const runs::RunRequest& request) {
        return source.Spectrum(request, std::get<runs::SpectrumAsk>(ask));
      },
      [&]() -> std::string {
        if (auto* refusal = std::get_if<std::string>(&ask)) return *refusal;
        return {};
      });
}

}  // namespace

void RegisterLoadMs(HostCallTable& table) {
  table.AddCommand({"LOADMS",
                    {VariableParam("variable"), TextParam("file"), NumberParam("rt", false), NumberParam("rt2", false),
                     NumberParam("bg1", false), NumberParam("bg2", false)},
                    &LoadMs,
                    "spectrum from a CSV peak table mz,abundance[,area], or an mzML run's MS1 spectrum nearest rt "
                    "minutes, or the mean of its MS1 spectra from rt to rt2 [less that of bg1 to bg2], centroided"});
}

}  // namespace host::commands
