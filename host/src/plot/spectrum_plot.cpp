/*
 * Draws a spectrum as title, axes, profile or sticks, and labels, and works out the range it is
 * shown in. Positions take the place that minutes have in a chromatogram's frame. The range is
 * settled first, since the frame that maps everything else comes from it. A usable profile
 * replaces the sticks, while the peaks still supply the labels.
 */
#include "host/plot/spectrum_plot.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/gdi.hpp"
#include "plot/data_span.hpp"
#include "plot/plot_drawing.hpp"
#include "plot/spectrum_drawing.hpp"

namespace host::plot {

namespace {

// The room left on each side of the axis, as a share of the positions
// shown; and for a spectrum of one peak, or of peaks close together, at
// least this share of the largest position, and at least half a unit.
constexpr double kMarginShare = 0.03;
constexpr double kSmallestMarginShare = 0.01;
constexpr double kSmallestMargin = 0.5;

// The result points into `set` and is valid only as long as its trace is; null when there is no
// trace or UsableTrace refuses it.
const PlotTrace* ProfileOf(const DataSet& set) {
  const PlotTrace* profile = set.trace ? &*set.trace : nullptr;
  return UsableTrace(profile) ? profile : nullptr;
}

AxisNames NamesOf(const DataSet& set) {
  return {set.axis == SpectrumAxis::NeutralMass ? "Mass (Da)" : "m/z", "Abundance"};
}

}  // namespace

// The two lists are paired by index, so exact positions count only when the lengths match.
bool ExactSpectrumPositions(const DataSet& set) {
  return !set.peaks.empty() && set.spectrumPeaks.size() == set.peaks.size();
}

std::vector<DataPoint> SpectrumPoints(const DataSet& set) {
  const bool exact = ExactSpectrumPositions(set);
  std::vector<DataPoint> points;
  points.reserve(set.peaks.size());
  for (std::size_t i = 0; i < set.peaks.size(); ++i) {
    // A record's 2469 twentieths become 123.45; the abundance comes from the record either way.
    const double position = exact ? set.spectrumPeaks[i].position : hostapi::PeakPosition(set.peaks[i]) / 20.0;
    points.push_back({position, hostapi::PeakAbundance(set.peaks[i])});
  }
  return points;
}

PlotRange WholeSpectrumRange(const DataSet& set, const PlotPage& page, HDC dc) {
  const DataSpan span = SpanOf(ProfileOf(set), SpectrumPoints(set));
  if (!span.any) return WithLabelRoom({}, ShareBelowLabelRoom(page, dc));
  const double largest = std::max(std::abs(span.first), std::abs(span.last));
  // The largest of the three wins: peaks from 100 to 500 get 12 on each side (3% of 400), a single
  // one at 300 gets 3 (1% of it), one at 20 gets 0.5.
  const double margin =
      std::max({(span.last - span.first) * kMarginShare, largest * kSmallestMarginShare, kSmallestMargin});
  // Neither m/z nor a mass lies below 0: the axis does not either, unless a
  // position does.
  const double start = span.first >= 0 ? std::max(0.0, span.first - margin) : span.first - margin;
  // Flat data would give a range of no height, so it gets a height of 1.
  const double high = span.top > span.bottom ? span.top : span.bottom + 1;
  return WithLabelRoom({start, span.last + margin, span.bottom, high}, ShareBelowLabelRoom(page, dc));
}

PlotRange SpectrumWindowRange(const DataSet& set, double first, double last, const PlotPage& page, HDC dc) {
  return WindowRange(ProfileOf(set), SpectrumPoints(set), first, last, page, dc);
}

hostapi::Status RenderSpectrumPlot(CommandProcessor& processor, hostapi::OBJ_BASECLASS* spectrum, HDC dc,
                                   const PlotPage& page, const PlotRange* range) {
  const DataContent* data = processor.DataOf(spectrum);
  // An object without data draws nothing and still counts as success.
  if (data == nullptr) return hostapi::kOk;
  const DataSet& set = data->set();
  // A range passed in is used as it stands, with no label room added; the whole range has it
  // already.
  const PlotGeometry geometry{FrameFor(range != nullptr ? *range : WholeSpectrumRange(set, page, dc)), PlotArea(page),
                              page};
  const char* untitled = set.axis == SpectrumAxis::NeutralMass ? "Deconvoluted spectrum" : "Spectrum";
  DrawTitle(dc, page, set.description.empty() ? std::string(untitled) : set.description);
  DrawAxes(dc, geometry, NamesOf(set));
  const std::vector<DataPoint> peaks = SpectrumPoints(set);
  const PlotTrace* profile = ProfileOf(set);
  if (profile != nullptr) {
    DrawTrace(dc, geometry, *profile);
  } else {
    DrawSticks(dc, geometry, peaks);
  }
  // Given the same profile as was drawn, so that the labels keep clear of the ink really there.
  DrawSpectrumLabels(dc, geometry, set, peaks, profile);
  return hostapi::kOk;
}

}  // namespace host::plot
