// SHOWPLOT cgram [, title]: the chromatogram's plot (or a spectrum's) in a
// window, until the window is closed. Without a display the macro goes on
// without it.
#include <filesystem>
#include <string>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "host/objects.hpp"
#include "host/plot/chromatogram_plot.hpp"
#include "host/plot/spectrum_plot.hpp"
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
  hostapi::OBJ_BASECLASS* object = args[0];
  const bool spectrum = object->typeId == kMsTypeId;
  if (spectrum) {
    request.draw = [processor, object](HDC dc, const plot::PlotPage& page, const plot::PlotRange* range) {
      return plot::RenderSpectrumPlot(*processor, object, dc, page, range);
    };
    request.wholeRun = [processor, object](const plot::PlotPage& page, HDC dc) {
      const DataContent* data = processor->DataOf(object);
      return data != nullptr ? plot::WholeSpectrumRange(data->set(), page, dc) : plot::PlotRange{};
    };
    request.pointText = [processor, object](double along, double abundance) {
      const DataContent* data = processor->DataOf(object);
      return data != nullptr ? plot::SpectrumPointText(data->set(), along, abundance) : std::string();
    };
  } else {
    request.draw = [processor, object](HDC dc, const plot::PlotPage& page, const plot::PlotRange* range) {
      return plot::RenderChromatogramPlot(*processor, object, dc, page, range);
    };
    request.wholeRun = [processor, object](const plot::PlotPage& page, HDC dc) {
      const DataContent* data = processor->DataOf(object);
      return data != nullptr ? plot::WholeRunRange(data->set(), page, dc) : plot::PlotRange{};
    };
  }
  if (args.size() > 1 && args[1] != nullptr) request.caption = std::string(TextOf(args[1]).value_or(""));
  if (request.caption.empty()) {
    const DataContent* data = context.processor().DataOf(object);
    request.caption = data != nullptr && !data->description().empty() ? data->description()
                      : spectrum                                      ? "Spectrum"
                                                                      : "Chromatogram";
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
  table.AddCommand(
      {"SHOWPLOT",
       {DataObjectParam("what is plotted"), TextParam("title", false)},
       &ShowPlot,
       "shows a chromatogram's plot with its labels, or a spectrum's, in a window (zoom and pan) until it is closed"});
}

}  // namespace host::commands
