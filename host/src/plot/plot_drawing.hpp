#pragma once
// The pieces of a chromatogram plot, each drawn in the DC's device units.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/objects.hpp"
#include "host/plot/chromatogram_plot.hpp"
#include "host/plot/plot_frame.hpp"
#include "host/processor.hpp"
#include "hostapi/label_draw.hpp"
#include "hostapi/win_types.hpp"

namespace host::plot {

inline constexpr int kLabelFontSize = 12;

// A frame placed on the page's plot area.
struct PlotGeometry {
  PlotFrame frame;
  RECT area;
  PlotPage page = {};  // the sizes of texts and ticks

  double DeviceX(double minutes) const;
  double DeviceY(double abundance) const;
};

// A device coordinate, rounded; far-off points are held where the clip
// removes them anyway.
inline LONG Device(double v) { return static_cast<LONG>(std::lround(std::clamp(v, -1.0e6, 1.0e6))); }

// Keeps drawing inside the plot area for as long as it lives (the DC's
// state saved, and given back at the end).
class PlotClip {
 public:
  PlotClip(HDC dc, const RECT& area);
  ~PlotClip();
  PlotClip(const PlotClip&) = delete;
  PlotClip& operator=(const PlotClip&) = delete;

 private:
  HDC dc_;
};

// What a plot's axes are called: a chromatogram's unless said otherwise.
// A large abundance's power of ten follows the abundance's name.
struct AxisNames {
  std::string across = "Time (min)";
  std::string up = "Abundance";
};

void DrawTitle(HDC dc, const PlotPage& page, const std::string& title);
void DrawAxes(HDC dc, const PlotGeometry& geometry, const AxisNames& names = {});
void DrawTrace(HDC dc, const PlotGeometry& geometry, const PlotTrace& trace);
// With a trace, a short mark above each apex; without one, each peak as a
// line from the baseline to its apex.
void DrawPeakMarks(HDC dc, const PlotGeometry& geometry, const std::vector<hostapi::PeakRecord>& peaks,
                   bool traced);
// The draw request for the labels of a plot with this frame on this page:
// the screen form in the DC's own device units, or the printer form in the
// frame's logical units, for a DC that has UsePrinterMapping on it.
hostapi::LabelDrawRequest MakeLabelDrawRequest(const PlotFrame& frame, const PlotPage& page, HDC dc);
// The printer's coordinates: the frame's logical units, y up, with (0, 0)
// at the bottom left of the plot area (the page's own, placed at the DC's
// viewport origin).
void UsePrinterMapping(HDC dc, const PlotFrame& frame, const PlotPage& page);
// For peaks integrated from the trace: each peak's baseline, its
// boundaries (up to the trace, so a perpendicular drop shows whole) and a
// short mark above its apex.
void DrawPeakExtents(HDC dc, const PlotGeometry& geometry, const DataSet& set);
// Asks every attached object of a plug-in type to draw itself (code 9).
hostapi::Status DrawAttachedObjects(CommandProcessor& processor, const DataContent& data, HDC dc,
                                    const PlotGeometry& geometry, const PlotPage& page);

}  // namespace host::plot
