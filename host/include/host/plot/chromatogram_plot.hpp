#pragma once
// The chromatogram plot: axes in minutes and abundance with ticks, the trace
// when the chromatogram has one, a mark on every integrated peak, the
// description as title, and every object attached to the chromatogram drawn
// by its own type's operator entry (code 9) -- Quillet's labels among them.
// This is the face of the plot code the host's windows use; how each piece
// is drawn stays inside the host.
#include <cstdint>

#include "host/plot/plot_frame.hpp"
#include "hostapi/objects.hpp"
#include "hostapi/status.hpp"
#include "hostapi/win_types.hpp"

namespace host {
class CommandProcessor;
struct DataSet;
}  // namespace host

namespace host::plot {

// The page a plot is drawn on, from the DC's viewport origin: a plot
// printed on a part of a larger page has the origin moved to the part's
// top left (the printer way).
struct PlotPage {
  std::int32_t width = 900;   // device units
  std::int32_t height = 560;
  // The printer way: the labels are asked for with the printer flag, in
  // the plot frame's own logical units put on the DC as a y-up mapping.
  bool printer = false;
  // The size of the plot's texts, ticks and margins against a picture's:
  // a plot printed among a document's text has them smaller.
  double scale = 1.0;
};

// `size` (device units) as a plot on `page` has it.
int ScaledSize(const PlotPage& page, int size);

// The largest side of a plot picture in device units, SAVEPLOT's and a
// plot window's alike: a picture of 8000 x 8000 pixels already takes 256 MB.
inline constexpr std::int32_t kLargestPictureSide = 8000;

inline constexpr COLORREF kLabelColor = RGB(150, 0, 90);
inline constexpr COLORREF kTraceColor = RGB(31, 78, 160);
inline constexpr COLORREF kPeakColor = RGB(200, 60, 40);
inline constexpr COLORREF kBaselineColor = RGB(0, 140, 70);

// Where the plot area lies on the page, in device units (right and bottom
// edges inside).
RECT PlotArea(const PlotPage& page);

// The times (minutes) and abundances a plot shows.
struct PlotRange {
  double start = 0;
  double end = 1;
  double low = 0;
  double high = 1;
};

// The share of the plot's height left below the room its labels need at
// the top (the highest label sits a little over two text heights above
// its point). `dc` measures the label font.
double ShareBelowLabelRoom(const PlotPage& page, HDC dc);
// `range` with that room added above its top.
PlotRange WithLabelRoom(const PlotRange& range, double shareBelow);

// The range that shows the whole run on this page: the trace, or time 0 to
// a little past the last peak; abundance from 0 with room above the highest
// peak for its label. `dc` measures the label font.
PlotRange WholeRunRange(const DataSet& set, const PlotPage& page, HDC dc);
// The range that shows the times from `start` to `end` minutes exactly,
// and the abundances of the trace and the peaks there (from 0, with room
// for the labels).
PlotRange TimeWindowRange(const DataSet& set, double start, double end, const PlotPage& page, HDC dc);

// Draws the plot of `chromatogram` on `dc`, a fresh device context of the
// page's size, showing `range` (the whole run when none is given). Gives
// the first failing status of an attached object's draw operator (the rest
// of the plot is drawn all the same), 0 otherwise.
hostapi::Status RenderChromatogramPlot(CommandProcessor& processor, hostapi::OBJ_BASECLASS* chromatogram, HDC dc,
                                       const PlotPage& page, const PlotRange* range = nullptr);
// The frame a plot of `range` is drawn with.
PlotFrame FrameFor(const PlotRange& range);

}  // namespace host::plot
