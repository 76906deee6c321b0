#pragma once
// The numbers behind one chromatogram plot: which times and abundances it
// shows and how they turn into the plot's logical units. The same frame
// places the host's own axes and trace and fills the label draw request, so
// the plug-in's labels land exactly where the host draws the peaks.
//
// A retention time t (minutes) is trunc(t * timeScale) time units; a time
// difference d (units) is d >> xShift logical units (d << -xShift for a shift
// below 0); abundance differences likewise with yShift. Logical units run
// from 0 to `logicalWidth` left to right and from 0 to `logicalHeight`
// bottom to top; the shifts are chosen so that both lie between 8192 and
// 16383, fine enough for any page and inside 16 bits.
#include <cstdint>

namespace host::plot {

struct PlotFrame {
  double startMinutes = 0;
  double endMinutes = 0;
  double lowAbundance = 0;
  double highAbundance = 0;
  std::int32_t timeScale = 1;
  std::int32_t xShift = 0;
  std::int64_t xmin = 0;
  std::int64_t xmax = 0;
  std::int32_t yShift = 0;
  std::int64_t ymin = 0;
  std::int64_t ymax = 0;
  std::int32_t logicalWidth = 1;
  std::int32_t logicalHeight = 1;

  // Logical position of a time and an abundance as floating-point numbers
  // (the trace is drawn between the integer steps), from 0 to the logical size.
  double LogicalX(double minutes) const;
  double LogicalY(double abundance) const;
};

// A frame that shows [startMinutes, endMinutes] and [lowAbundance, highAbundance].
PlotFrame MakePlotFrame(double startMinutes, double endMinutes, double lowAbundance, double highAbundance);

}  // namespace host::plot
