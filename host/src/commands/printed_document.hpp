#pragma once
// What the printing commands share: the document open, a print that failed
// (it gives the document up), and the course of a printed plot.
#include <span>
#include <string>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "host/objects.hpp"
#include "host/plot/chromatogram_plot.hpp"

namespace host::commands {

// The document open, or null with `refusal` saying that none is.
printing::PrintDocument* OpenDocument(CommandContext& context, HostOutcome* refusal);
// A print that could not be drawn or written: the document is given up,
// and the refusal says why.
HostOutcome GiveUpDocument(CommandContext& context, const std::string& error);

// How one kind of plot is drawn: the range of the whole data set, the
// range from one position to another, and the drawing itself.
struct PlotKind {
  const char* from;  // what the range's ends are called: "t0", "t1"
  const char* to;
  plot::PlotRange (*whole)(const DataSet& set, const plot::PlotPage& page, HDC dc);
  plot::PlotRange (*window)(const DataSet& set, double first, double last, const plot::PlotPage& page, HDC dc);
  hostapi::Status (*render)(CommandProcessor& processor, hostapi::OBJ_BASECLASS* object, HDC dc,
                            const plot::PlotPage& page, const plot::PlotRange* range);
};

// PRINTPLOT's and PRINTSPECTRUM's course: the plot of args[0] over the
// range given at args[1] and args[2] (both, or neither: the whole data
// set) in the next free space of the document.
HostOutcome PrintPlotOf(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args, const PlotKind& kind);

}  // namespace host::commands
