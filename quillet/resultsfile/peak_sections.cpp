#include "resultsfile/peak_sections.hpp"

#include <cmath>
#include <optional>

#include "results/locked_block.hpp"
#include "resultsfile/peak_values.hpp"
#include "server/messages.hpp"
#include "server/variant.hpp"

namespace quillet::resultsfile {
namespace {

constexpr int kTimePrecision = 15;
constexpr int kAreaPrecision = 0;

// "LCTime" and "LCArea" of a peak, or both empty when there is none (no
// match, or a reported chromatogram shorter than the comparison one).
void WriteLcValues(ResultsFileWriter& w, const std::optional<PeakValues>& lc) {
  if (lc) {
    w.Number("LCTime", lc->timeMinutes, kTimePrecision);
    w.Number("LCArea", lc->area, kAreaPrecision);
  } else {
    w.Empty("LCTime");
    w.Empty("LCArea");
  }
}

void WriteLcOnlySection(ResultsFileWriter& w, std::size_t n, const std::optional<PeakValues>& lc) {
  w.BeginPeakSection(n);
  w.Empty("MSTime");
  w.Empty("MSArea");
  WriteLcValues(w, lc);
}

void WriteResultSection(ResultsFileWriter& w, std::size_t n, const RetResult& result,
                        const std::optional<PeakValues>& msPeak, const std::optional<PeakValues>& lc) {
  w.BeginPeakSection(n);
  w.Number("MSTime", result.retentionTime, kTimePrecision);
  if (msPeak) {
    w.Number("MSArea", msPeak->area, kAreaPrecision);
  } else {
    w.Empty("MSArea");
  }
  WriteLcValues(w, lc);

  w.Count("NumMW", result.mwCount);
  if (result.mwCount > 0 && result.mwItems != nullptr && !w.failed()) {
    LockedBlock<const MWItem> items(result.mwItems);
    if (!items) return w.FailWithLocator(locator::kResultsFileMwListLock);
    for (std::int32_t k = 0; k < result.mwCount && !w.failed(); ++k) {
      w.MolecularWeight(static_cast<std::size_t>(k) + 1, items[k].molecularWeight, items[k].lowCharge,
                        items[k].highCharge);
    }
  }
  w.Count("NumIons", result.ionCount);
  if (result.ionCount > 0 && result.ionItems != nullptr && !w.failed()) {
    LockedBlock<const IonItem> items(result.ionItems);
    if (!items) return w.FailWithLocator(locator::kResultsFileIonListLock);
    for (std::int32_t k = 0; k < result.ionCount && !w.failed(); ++k) {
      w.Ion(static_cast<std::size_t>(k) + 1, items[k].ionMass);
    }
  }
}

}  // namespace

std::size_t WritePeakSections(ResultsFileWriter& w, const MergeInputs& in) {
  // Wide counters: a comparison chromatogram may hold 65535 peaks, and the
  // sections may be more than that.
  const std::size_t lcPeaks = in.comparison.count();
  // Peak j of the reported chromatogram; read again only when it is not the
  // comparison chromatogram, whose peak j is `compared`.
  const bool oneLc = in.comparison.SameAs(in.reportedLc);
  auto reported = [&](std::size_t j, const std::optional<PeakValues>& compared) {
    return oneLc ? compared : in.reportedLc.Read(j);
  };
  std::size_t n = 0;  // sections written
  std::size_t j = 1;  // next LC peak
  std::size_t i = 0;  // position of the result in the walk

  for (const RetResult& walked : in.results) {
    ++i;
    std::optional<RetResult> fetched;
    if constexpr (variant::Policy::kReadsResultsByPosition) {
      // A read that fails stops the merge there (the sections before it stay).
      fetched = in.store.Fetch(i);
      if (!fetched) {
        w.FailWithLocator(locator::kWriteResultsRead);
        return n;
      }
    }
    const RetResult& result = fetched ? *fetched : walked;
    const double rt = result.retentionTime;
    std::optional<PeakValues> lc;
    while (j <= lcPeaks) {
      const auto compared = in.comparison.Read(j);
      const double window = in.tolerance >= 0.0 ? in.tolerance : -in.tolerance * rt;
      if (compared && std::fabs(compared->timeMinutes - rt) <= window) {
        lc = reported(j, compared);
        ++j;
        break;
      }
      // Not before the result: tried again for the next one.
      if (compared && !(compared->timeMinutes < rt)) break;
      // Before the result (or unreadable): an LC peak that no result claims.
      WriteLcOnlySection(w, ++n, reported(j, compared));
      ++j;
      if (w.failed()) return n;
    }
    WriteResultSection(w, ++n, result, in.ms.Read(i), lc);
    if (w.failed()) return n;
  }
  for (; j <= lcPeaks; ++j) {
    WriteLcOnlySection(w, ++n, in.reportedLc.Read(j));
    if (w.failed()) return n;
  }
  return n;
}

}  // namespace quillet::resultsfile
