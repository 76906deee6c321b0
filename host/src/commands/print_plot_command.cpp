// PRINTPLOT cgram [, t0, t1]: the chromatogram's plot, as SAVEPLOT draws a
// printed page (its labels drawn the printer's way, its peaks' baselines),
// over the whole run or from t0 to t1 minutes, in the next free space of
// the printed document.
#include "commands/printed_document.hpp"

namespace host::commands {

namespace {

HostOutcome PrintPlot(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  static constexpr PlotKind kChromatogram{"t0", "t1", &plot::WholeRunRange, &plot::TimeWindowRange,
                                          &plot::RenderChromatogramPlot};
  return PrintPlotOf(context, args, kChromatogram);
}

}  // namespace

void RegisterPrintPlot(HostCallTable& table) {
  table.AddCommand(
      {"PRINTPLOT",
       {ObjectParam(kCgramTypeId, "chromatogram"), NumberParam("t0", false), NumberParam("t1", false)},
       &PrintPlot,
       "prints a chromatogram's plot with its labels and baselines, the whole run or from t0 to t1 minutes"});
}

}  // namespace host::commands
