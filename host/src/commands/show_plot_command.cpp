// SHOWPLOT cgram [, title]: the chromatogram's plot in a window, until the
// window is closed. Without a display the macro goes on without it.
#include <filesystem>
#include <string>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "host/objects.hpp"
#include "host/plot/chromatogram_plot.hpp"
#include "host/plot_windows.hpp"

namespace host::commands {

namespace {

HostOutcome ShowPlot(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  PlotWindows* windows = InstalledPlotWindows();
  std::string why = "this host has no window front end";
  if (windows == nullptr || !windows->CanShow(&why)) {
    // Said once: a batch run with many plots is not flooded with it.
    if (!context.FirstTime("SHOWPLOT without a display")) return HostOutcome::Ok();
    return HostOutcome::Warn(why + "; plots are not shown in this run");
  }
  PlotWindowRequest request;
  CommandProcessor* processor = &context.processor();
  hostapi::OBJ_BASECLASS* chromatogram = args[0];
  request.draw = [processor, chromatogram](HDC dc, const plot::PlotPage& page, const plot::PlotRange* range) {
    return plot::RenderChromatogramPlot(*processor, chromatogram, dc, page, range);
  };
  request.wholeRun = [processor, chromatogram](const plot::PlotPage& page, HDC dc) {
    const DataContent* data = processor->DataOf(chromatogram);
    return data != nullptr ? plot::WholeRunRange(data->set(), page, dc) : plot::PlotRange{};
  };
  if (args.size() > 1 && args[1] != nullptr) request.caption = std::string(TextOf(args[1]).value_or(""));
  if (request.caption.empty()) {
    const DataContent* data = context.processor().DataOf(args[0]);
    request.caption = data != nullptr && !data->description().empty() ? data->description() : "Chromatogram";
  }
  // A view saved with `s` is a file the macro writes, so it goes where its
  // other pictures go: the current directory, named in full when saved.
  std::error_code ec;
  request.saveFolder = std::filesystem::current_path(ec);
  request.out = &context.out();
  const hostapi::Status status = windows->Show(request);
  return status == hostapi::kOk ? HostOutcome::Ok() : HostOutcome::Failed(status);
}

}  // namespace

void RegisterShowPlot(HostCallTable& table) {
  table.AddCommand({"SHOWPLOT",
                    {ObjectParam(kCgramTypeId, "chromatogram"), TextParam("title", false)},
                    &ShowPlot,
                    "shows a chromatogram's plot with its labels in a window (zoom and pan) until it is closed"});
}

}  // namespace host::commands
