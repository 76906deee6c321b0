// PRINTPLOT cgram [, t0, t1]: the chromatogram's plot, as SAVEPLOT draws a
// printed page (its labels drawn the printer's way, its peaks' baselines),
// over the whole run or from t0 to t1 minutes, in the next free space of
// the printed document.
#include <optional>
#include <string>

#include "commands/printed_document.hpp"
#include "host/objects.hpp"
#include "host/plot/chromatogram_plot.hpp"

namespace host::commands {

namespace {

HostOutcome PrintPlot(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  std::optional<GivenRange> times;
  HostOutcome refusal;
  if (!RangeArguments(args, 1, "t0", "t1", &times, &refusal)) return refusal;
  printing::PrintDocument* document = OpenDocument(context, &refusal);
  if (document == nullptr) return refusal;
  CommandProcessor& processor = context.processor();
  const DataContent* data = processor.DataOf(args[0]);
  if (data == nullptr) return HostOutcome::Ok();
  const DataSet& set = data->set();
  const auto draw = [&](HDC dc, const plot::PlotPage& page) {
    const plot::PlotRange range = times ? plot::TimeWindowRange(set, times->from, times->to, page, dc)
                                        : plot::WholeRunRange(set, page, dc);
    return plot::RenderChromatogramPlot(processor, args[0], dc, page, &range);
  };
  hostapi::Status status = hostapi::kOk;
  std::string error;
  if (!document->PrintPlot(draw, set.description, &status, error)) return GiveUpDocument(context, error);
  return status == hostapi::kOk ? HostOutcome::Ok() : HostOutcome::Failed(status);
}

}  // namespace

void RegisterPrintPlot(HostCallTable& table) {
  table.AddCommand({"PRINTPLOT",
                    {ObjectParam(kCgramTypeId, "chromatogram"), NumberParam("t0", false), NumberParam("t1", false)},
                    &PrintPlot,
                    "prints a chromatogram's plot with its labels and baselines, the whole run or from t0 to t1 minutes"});
}

}  // namespace host::commands
