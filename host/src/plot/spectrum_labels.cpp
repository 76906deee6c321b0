// The labels of a spectrum's largest peaks: their m/z, or their masses.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "host/plot/spectrum_plot.hpp"
#include "platform/gdi.hpp"
#include "plot/spectrum_drawing.hpp"

namespace host::plot {

namespace {

// Between a label's foot and the top of its peak, and around every label
// so that two never touch (device units).
constexpr LONG kLift = 3;
constexpr LONG kGap = 2;
// A profile's top is looked for this far on either side of a peak (device
// units): the centroid may lie between the profile's points.
constexpr double kProfileReach = 2;

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The profile's highest value from `first` to `last`; -infinity where it
// has no point there.
double ProfileTop(const PlotTrace& profile, double first, double last) {
  const auto& t = profile.times;
  double top = -HUGE_VAL;
  for (auto it = std::lower_bound(t.begin(), t.end(), first); it != t.end() && *it <= last; ++it)
    top = std::max(top, profile.intensities[static_cast<std::size_t>(it - t.begin())]);
  return top;
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right + kGap && b.left < a.right + kGap && a.top < b.bottom + kGap && b.top < a.bottom + kGap;
}

// The highest ink of the data in each column of the plot area (the
// smallest device y; the largest LONG where there is none): a label is put only
// where no stick and no part of the profile runs through it.
class InkTops {
 public:
  InkTops(const PlotGeometry& g, const std::vector<DataPoint>& peaks, const PlotTrace* profile)
      : g_(g),
        tops_(static_cast<std::size_t>(std::max<LONG>(0, g.area.right - g.area.left) + 1),
              std::numeric_limits<LONG>::max()) {
    if (profile == nullptr) {
      for (const DataPoint& p : peaks) Take(p.position, std::max(0.0, p.abundance));
      return;
    }
    const auto& t = profile->times;
    for (auto it = std::lower_bound(t.begin(), t.end(), g.frame.startMinutes); it != t.end(); ++it) {
      if (*it > g.frame.endMinutes) break;
      Take(*it, profile->intensities[static_cast<std::size_t>(it - t.begin())]);
    }
  }

  // Whether ink runs through `box` (or closer to it than the gap).
  bool Crosses(const RECT& box) const {
    for (LONG x = std::max(box.left - kGap, g_.area.left); x <= std::min(box.right + kGap, g_.area.right); ++x)
      if (tops_[static_cast<std::size_t>(x - g_.area.left)] < box.bottom + kGap) return true;
    return false;
  }

 private:
  void Take(double position, double abundance) {
    if (!std::isfinite(position) || !std::isfinite(abundance)) return;
    const LONG x = Device(g_.DeviceX(position));
    if (x < g_.area.left || x > g_.area.right) return;
    LONG& top = tops_[static_cast<std::size_t>(x - g_.area.left)];
    top = std::min(top, Device(g_.DeviceY(abundance)));
  }

  const PlotGeometry& g_;
  std::vector<LONG> tops_;
};

}  // namespace

std::string SpectrumLabelText(const DataSet& set, double position) {
  // Every label of one spectrum has the same decimals, so that the labels
  // read as a column of one precision: an exact m/z to 4 (as the report's
  // ion tables give it), a mass, or an m/z known only to the record's
  // twentieths, to 2.
  const bool exactMz = set.axis != SpectrumAxis::NeutralMass && ExactSpectrumPositions(set);
  return Fixed(position, exactMz ? 4 : 2);
}

std::string SpectrumPointText(const DataSet& set, double position, double abundance) {
  const std::string at =
      set.axis == SpectrumAxis::NeutralMass ? "mass " + Fixed(position, 2) + " Da" : "m/z " + Fixed(position, 4);
  return at + ",  abundance " + Fixed(abundance, 0);
}

std::vector<SpectrumLabel> PlaceSpectrumLabels(HDC dc, const PlotGeometry& g, const DataSet& set,
                                               const std::vector<DataPoint>& peaks, const PlotTrace* profile) {
  const PlotFrame& f = g.frame;
  std::vector<std::size_t> inView;
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    const DataPoint& p = peaks[i];
    if (p.position >= f.startMinutes && p.position <= f.endMinutes && p.abundance > 0 && p.abundance <= f.highAbundance)
      inView.push_back(i);
  }
  // Tallest first; of two as tall, the one further left.
  std::sort(inView.begin(), inView.end(), [&](std::size_t a, std::size_t b) {
    if (peaks[a].abundance != peaks[b].abundance) return peaks[a].abundance > peaks[b].abundance;
    return a < b;
  });
  std::vector<SpectrumLabel> labels;
  if (inView.empty()) return labels;
  const double smallest = peaks[inView.front()].abundance * kSmallestLabelledShare;
  const double reach = kProfileReach * (f.endMinutes - f.startMinutes) / std::max<LONG>(1, g.area.right - g.area.left);
  const InkTops ink(g, peaks, profile);
  platform::SetFont(dc, "DejaVu Sans", ScaledSize(g.page, kLabelFontSize));
  for (std::size_t i : inView) {
    const DataPoint& p = peaks[i];
    if (p.abundance < smallest || static_cast<int>(labels.size()) >= kMostSpectrumLabels) break;
    double top = p.abundance;
    if (profile != nullptr) top = std::max(top, ProfileTop(*profile, p.position - reach, p.position + reach));
    SpectrumLabel label;
    label.text = SpectrumLabelText(set, p.position);
    label.peak = i;
    SIZE size{};
    GetTextExtentPointA(dc, label.text.c_str(), static_cast<int>(label.text.size()), &size);
    const LONG x = Device(g.DeviceX(p.position));
    const LONG y = Device(g.DeviceY(std::min(top, f.highAbundance))) - kLift;
    // Centred over the peak; where that does not fit (at an edge of the
    // plot, or where a taller neighbour stands), it starts or ends at it.
    label.anchor = {x, y};
    bool placed = false;
    for (const UINT align : {TA_CENTER, TA_LEFT, TA_RIGHT}) {
      const LONG left = align == TA_CENTER ? x - size.cx / 2 : align == TA_LEFT ? x : x - size.cx;
      label.align = TA_BOTTOM | align;
      label.box = {left, y - size.cy, left + size.cx, y};
      placed =
          label.box.top >= g.area.top + kGap && label.box.left >= g.area.left + kGap &&
          label.box.right <= g.area.right - kGap && !ink.Crosses(label.box) &&
          std::none_of(labels.begin(), labels.end(), [&](const SpectrumLabel& l) { return Overlap(l.box, label.box); });
      if (placed) break;
    }
    if (!placed) continue;
    labels.push_back(std::move(label));
  }
  return labels;
}

void DrawSpectrumLabels(HDC dc, const PlotGeometry& g, const DataSet& set, const std::vector<DataPoint>& peaks,
                        const PlotTrace* profile) {
  SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kLabelColor);
  for (const SpectrumLabel& label : PlaceSpectrumLabels(dc, g, set, peaks, profile)) {
    SetTextAlign(dc, label.align);
    TextOutA(dc, label.anchor.x, label.anchor.y, label.text.c_str(), static_cast<int>(label.text.size()));
  }
  RestoreDC(dc, -1);
}

}  // namespace host::plot
