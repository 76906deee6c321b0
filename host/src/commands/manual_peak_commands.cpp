// ADDPEAK c, t0, t1 and DELETEPEAK c, i: integration by hand. ADDPEAK
// places a peak from t0 to t1 minutes on the straight baseline between the
// trace's values there, measured as the integrator measures its own, in
// place of every peak it overlaps; DELETEPEAK removes peak i. The
// chromatogram's peaks stay in time order, so the plug-in's look-ups and
// the results file see them as they now are, and the plot draws them.
#include <algorithm>
#include <string>
#include <variant>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "commands/item_number.hpp"
#include "host/objects.hpp"
#include "integration/chromatogram_integration.hpp"
#include "runs/data_sets.hpp"
#include "runs/run_model.hpp"

namespace host::commands {
namespace {

HostOutcome AddPeak(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  DataSet& set = context.processor().DataOf(args[0])->set();
  const double start = AsNumber(args[1])->value, end = AsNumber(args[2])->value;
  if (!set.trace) return HostOutcome::Refuse("the chromatogram has no trace to integrate");
  if (set.extents.size() != set.peaks.size()) {
    return HostOutcome::Refuse("the chromatogram's peaks come from a peak table, not from its trace");
  }
  const auto measured = integration::MeasureManualPeak(set.trace->times, set.trace->intensities, start, end);
  if (const auto* reason = std::get_if<std::string>(&measured)) return HostOutcome::Refuse(*reason);
  const integration::IntegratedPeak& peak = std::get<integration::IntegratedPeak>(measured);

  // The peaks it overlaps go; it takes its place among the rest by time.
  std::vector<hostapi::PeakRecord> peaks;
  std::vector<PeakExtent> extents;
  for (std::size_t i = 0; i < set.peaks.size(); ++i) {
    const PeakExtent& e = set.extents[i];
    if (e.endMinutes > start && e.startMinutes < end) continue;
    peaks.push_back(set.peaks[i]);
    extents.push_back(e);
  }
  if (peaks.size() >= runs::kMostPeaks) {
    return HostOutcome::Refuse("the chromatogram already has " + std::to_string(runs::kMostPeaks) + " peaks");
  }
  const auto at = std::upper_bound(extents.begin(), extents.end(), peak.apexMinutes,
                                   [](double minutes, const PeakExtent& e) { return minutes < e.figures.apexMinutes; });
  const auto offset = at - extents.begin();
  extents.insert(at, runs::ExtentOf(peak));
  peaks.insert(peaks.begin() + offset, ChromatogramPeak(peak.apexMinutes, peak.area, peak.height));
  set.peaks = std::move(peaks);
  set.extents = std::move(extents);
  return HostOutcome::Ok();
}

HostOutcome DeletePeak(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  DataSet& set = context.processor().DataOf(args[0])->set();
  std::size_t index = 0;
  std::string wrong;
  if (!ItemIndex(AsNumber(args[1])->value, set.peaks.size(), "peak", "the chromatogram has no peaks", index, wrong)) {
    return HostOutcome::Refuse("argument 2: " + wrong);
  }
  const auto at = static_cast<std::ptrdiff_t>(index);
  set.peaks.erase(set.peaks.begin() + at);
  if (set.extents.size() > index) set.extents.erase(set.extents.begin() + at);
  return HostOutcome::Ok();
}

}  // namespace

void RegisterManualPeaks(HostCallTable& table) {
  const ParamDecl chromatogram = ObjectParam(kCgramTypeId, "chromatogram");
  table.AddCommand({"ADDPEAK",
                    {chromatogram, NumberParam("start minutes"), NumberParam("end minutes")},
                    &AddPeak,
                    "adds a peak from t0 to t1 minutes on the straight baseline between the trace's values there, in "
                    "place of the peaks it overlaps"});
  table.AddCommand(
      {"DELETEPEAK", {chromatogram, NumberParam("peak number")}, &DeletePeak, "removes a chromatogram's peak"});
}

}  // namespace host::commands
