#pragma once
// The pieces of a chromatogram plot, each drawn in the DC's device units.
#include <string>
#include <vector>

#include "host/objects.hpp"
#include "host/processor.hpp"
#include "platform/win_types.hpp"
#include "plot/chromatogram_plot.hpp"
#include "plot/plot_frame.hpp"

namespace host::plot {

inline constexpr int kLabelFontSize = 12;

// A frame placed on the page's plot area.
struct PlotGeometry {
  PlotFrame frame;
  RECT area;

  double DeviceX(double minutes) const;
  double DeviceY(double abundance) const;
};

void DrawTitle(HDC dc, const PlotPage& page, const std::string& title);
void DrawAxes(HDC dc, const PlotGeometry& geometry);
void DrawTrace(HDC dc, const PlotGeometry& geometry, const PlotTrace& trace);
// With a trace, a short mark above each apex; without one, each peak as a
// line from the baseline to its apex.
void DrawPeakMarks(HDC dc, const PlotGeometry& geometry, const std::vector<hostapi::PeakRecord>& peaks,
                   bool traced);
// For peaks integrated from the trace: each peak's baseline, its
// boundaries (up to the trace, so a perpendicular drop shows whole) and a
// short mark above its apex.
void DrawPeakExtents(HDC dc, const PlotGeometry& geometry, const DataSet& set);
// Asks every attached object of a plug-in type to draw itself (code 9).
hostapi::Status DrawAttachedObjects(CommandProcessor& processor, const DataContent& data, HDC dc,
                                    const PlotGeometry& geometry, const PlotPage& page);

}  // namespace host::plot
