#pragma once
// The spectrum plot: abundance against m/z, or against neutral mass for a
// deconvoluted spectrum; a stick at each peak of a centroid spectrum, or
// the profile as a line where the spectrum keeps one; the largest peaks
// labelled with their position. It is laid out as the chromatogram plot is
// (the same page, plot area, title and ticks); along the plot, a range's
// `start` and `end` are the m/z or masses shown.
#include <string>

#include "host/plot/chromatogram_plot.hpp"

namespace host::plot {

// At most this many peaks are labelled, and only those at least this share
// of the tallest peak in view.
inline constexpr int kMostSpectrumLabels = 10;
inline constexpr double kSmallestLabelledShare = 0.05;

// The range that shows the whole spectrum: its profile and its peaks with
// a margin on both sides, abundance from 0 with room for the labels.
PlotRange WholeSpectrumRange(const DataSet& set, const PlotPage& page, HDC dc);
// The range that shows the positions from `first` to `last` exactly, and
// the abundances there.
PlotRange SpectrumWindowRange(const DataSet& set, double first, double last, const PlotPage& page, HDC dc);

// Draws the plot of `spectrum` on `dc`, a fresh device context of the
// page's size, showing `range` (the whole spectrum when none is given).
// Objects attached to a spectrum are not drawn: their draw request speaks
// of retention times. Gives 0.
hostapi::Status RenderSpectrumPlot(CommandProcessor& processor, hostapi::OBJ_BASECLASS* spectrum, HDC dc,
                                   const PlotPage& page, const PlotRange* range = nullptr);

// A peak's label: its m/z with 4 decimals where the host keeps it exactly
// (2 where only the peak record's twentieths are known), or its neutral
// mass with 2 decimals; the same for every peak of one spectrum.
std::string SpectrumLabelText(const DataSet& set, double position);
// How the status line of a plot window names a point of the plot.
std::string SpectrumPointText(const DataSet& set, double position, double abundance);

}  // namespace host::plot
