// PRINTSPECTRUM ms [, x0, x1]: the spectrum's plot, as SAVEPLOT draws it,
// over the whole spectrum or from x0 to x1 (m/z, or masses for a
// deconvoluted spectrum), in the next free space of the printed document.
#include "commands/printed_document.hpp"
#include "host/plot/spectrum_plot.hpp"

namespace host::commands {

namespace {

HostOutcome PrintSpectrum(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  static constexpr PlotKind kSpectrum{"x0", "x1", &plot::WholeSpectrumRange, &plot::SpectrumWindowRange,
                                      &plot::RenderSpectrumPlot};
  return PrintPlotOf(context, args, kSpectrum);
}

}  // namespace

void RegisterPrintSpectrum(HostCallTable& table) {
  table.AddCommand({"PRINTSPECTRUM",
                    {ObjectParam(kMsTypeId, "spectrum"), NumberParam("x0", false), NumberParam("x1", false)},
                    &PrintSpectrum,
                    "prints a spectrum's plot, the whole spectrum or from x0 to x1 (m/z, or mass)"});
}

}  // namespace host::commands
