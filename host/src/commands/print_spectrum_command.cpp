// PRINTSPECTRUM ms [, x0, x1]: the spectrum's plot, as SAVEPLOT draws it,
// over the whole spectrum or from x0 to x1 (m/z, or masses for a
// deconvoluted spectrum), in the next free space of the printed document.
#include <optional>
#include <string>

#include "commands/printed_document.hpp"
#include "host/objects.hpp"
#include "host/plot/spectrum_plot.hpp"

namespace host::commands {

namespace {

HostOutcome PrintSpectrum(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  std::optional<GivenRange> positions;
  HostOutcome refusal;
  if (!RangeArguments(args, 1, "x0", "x1", &positions, &refusal)) return refusal;
  printing::PrintDocument* document = OpenDocument(context, &refusal);
  if (document == nullptr) return refusal;
  CommandProcessor& processor = context.processor();
  const DataContent* data = processor.DataOf(args[0]);
  if (data == nullptr) return HostOutcome::Ok();
  const DataSet& set = data->set();
  const auto draw = [&](HDC dc, const plot::PlotPage& page) {
    const plot::PlotRange range = positions ? plot::SpectrumWindowRange(set, positions->from, positions->to, page, dc)
                                            : plot::WholeSpectrumRange(set, page, dc);
    return plot::RenderSpectrumPlot(processor, args[0], dc, page, &range);
  };
  hostapi::Status status = hostapi::kOk;
  std::string error;
  if (!document->PrintPlot(draw, set.description, &status, error)) return GiveUpDocument(context, error);
  return status == hostapi::kOk ? HostOutcome::Ok() : HostOutcome::Failed(status);
}

}  // namespace

void RegisterPrintSpectrum(HostCallTable& table) {
  table.AddCommand({"PRINTSPECTRUM",
                    {ObjectParam(kMsTypeId, "spectrum"), NumberParam("x0", false), NumberParam("x1", false)},
                    &PrintSpectrum,
                    "prints a spectrum's plot, the whole spectrum or from x0 to x1 (m/z, or mass)"});
}

}  // namespace host::commands
