/*
 * Makes data sets out of a run's chromatogram or spectrum that is already in memory. A
 * chromatogram is integrated into peaks; a spectrum in profile form is centroided first, and any
 * other is taken point by point. Limits of the peak records are checked before records are made,
 * and a fault gives a reason in place of a set. The run data comes by value, so its arrays are
 * moved into the plot trace once the peaks have been computed from them.
 */
#include "runs/data_sets.hpp"

#include <algorithm>
#include <filesystem>

#include "integration/integration_parameters.hpp"
#include "spectra/profile_centroids.hpp"

namespace host::runs {
namespace {

using Loaded = std::variant<LoadedSet, std::string>;

// Builds the second alternative by index, so the string is taken as a reason.
Loaded Refuse(std::string reason) { return Loaded(std::in_place_index<1>, std::move(reason)); }

// Without a run id the file's name stands in, its folders dropped: "data/a.txt" becomes "a.txt".
std::string Description(const std::string& runId, std::string_view fileName) {
  return runId.empty() ? std::filesystem::path(fileName).filename().string() : runId;
}

// The largest time and position a peak record holds (whole milliseconds,
// whole twentieths of the m/z unit, in a 32-bit field).
constexpr double kLatestMinutes = 2147483647.0 / 60000.0;
// Comes to 107374182.35.
constexpr double kLargestMz = 2147483647.0 / 20.0;

// The `most` most intense of `peaks` (of equal abundance, the lower m/z),
// in ascending m/z again.
void KeepMostIntense(std::vector<spectra::Centroid>& peaks, std::size_t most) {
  // The tie rule makes the choice independent of input order. Keeping 2 of (100, 5), (200, 9),
  // (300, 5) takes 200 and, of the equal pair, 100.
  const auto moreIntense = [](const spectra::Centroid& a, const spectra::Centroid& b) {
    return a.abundance != b.abundance ? a.abundance > b.abundance : a.mz < b.mz;
  };
  // Needs `most` to be no larger than the list, which the caller ensures by calling only when
  // there are too many. This only splits the list, without ordering either part, hence the sort
  // afterwards.
  std::nth_element(peaks.begin(), peaks.begin() + static_cast<std::ptrdiff_t>(most), peaks.end(), moreIntense);
  peaks.resize(most);
  std::sort(peaks.begin(), peaks.end(),
            [](const spectra::Centroid& a, const spectra::Centroid& b) { return a.mz < b.mz; });
}

}  // namespace

PeakExtent ExtentOf(const integration::IntegratedPeak& p) {
  PeakExtent e;
  e.startMinutes = p.startMinutes;
  e.endMinutes = p.endMinutes;
  e.startBaseline = p.baselineAtStart;
  e.endBaseline = p.baselineAtEnd;
  // The skim height counts only with a positive time constant; otherwise it is set to 0, whatever
  // the integration left there.
  e.skimHeight = p.baseline.skimTauMinutes > 0 ? p.baseline.skimHeight : 0;
  e.skimTauMinutes = p.baseline.skimTauMinutes;
  e.figures = {p.apexMinutes, p.top, p.shape.widthMinutes, p.shape.tailing, p.shape.asymmetry, p.signalToNoise, p.type};
  return e;
}

std::variant<LoadedSet, std::string> ChromatogramFromRun(RunTrace trace, std::string_view fileName,
                                                         const integration::IntegrationSettings& settings) {
  if (trace.minutes.empty()) return Refuse("its chromatogram has no points");
  // Only the last time is compared, which relies on the times being in ascending order.
  if (trace.minutes.back() > kLatestMinutes) return Refuse("its times run past the 35791 minutes a peak time holds");
  const integration::Integration integrated =
      integration::IntegrateChromatogram(trace.minutes, trace.intensities, settings);
  if (!integrated.refusal.empty()) return Refuse(integrated.refusal);
  // Too many peaks refuse the chromatogram, whereas a spectrum is cut down to its most intense
  // ones.
  if (integrated.peaks.size() > kMostPeaks) {
    return Refuse("its chromatogram integrates into more than " + std::to_string(kMostPeaks) + " peaks");
  }
  LoadedSet loaded;
  DataSet& set = loaded.set;
  // Records and extents are added in step, so extents[i] describes peaks[i].
  for (const integration::IntegratedPeak& p : integrated.peaks) {
    set.peaks.push_back(ChromatogramPeak(p.apexMinutes, p.area, p.height));
    set.extents.push_back(ExtentOf(p));
  }
  for (const integration::IntegrationParameter& p : integration::IntegrationParameters())
    set.integratedWith.push_back(p.get(settings));
  set.description = Description(trace.runId, fileName);
  // Comes after the integration, which reads these arrays; they are empty or unspecified once
  // moved.
  set.trace = PlotTrace{std::move(trace.minutes), std::move(trace.intensities)};
  loaded.notes = std::move(trace.notes);
  return loaded;
}

std::variant<LoadedSet, std::string> SpectrumFromRun(RunSpectrum spectrum, std::string_view fileName,
                                                     const spectra::CentroidSettings& centroiding) {
  const bool profile = spectrum.form == SpectrumForm::Profile;
  std::vector<spectra::Centroid> peaks;
  if (profile) {
    peaks = spectra::CentroidProfile(spectrum.mz, spectrum.intensities, centroiding);
  } else {
    peaks.reserve(spectrum.mz.size());
    // Intensities are indexed by the m/z list's length, so there must be at least as many of them.
    for (std::size_t i = 0; i < spectrum.mz.size(); ++i) peaks.push_back({spectrum.mz[i], spectrum.intensities[i]});
  }
  const std::string place = SpectrumPlace(spectrum.spectrumId);
  // Runs before the cut below, so even a peak too weak to be kept refuses the spectrum when its
  // m/z does not fit.
  for (const spectra::Centroid& c : peaks) {
    if (c.mz < 0 || c.mz > kLargestMz) return Refuse(place + ": it has a peak at an m/z a peak record cannot hold");
  }
  std::string kept;
  if (peaks.size() > kMostPeaks) {
    // Written before the cut, while the list still has its full count.
    kept = place + ": of its " + std::to_string(peaks.size()) + " peaks the " + std::to_string(kMostPeaks) +
           " most intense are kept (a spectrum holds at most " + std::to_string(kMostPeaks) + ")";
    KeepMostIntense(peaks, kMostPeaks);
  }
  LoadedSet loaded;
  DataSet& set = loaded.set;
  set.peaks.reserve(peaks.size());
  set.spectrumPeaks.reserve(peaks.size());
  for (const spectra::Centroid& c : peaks) {
    set.peaks.push_back(SpectrumPeak(c.mz, c.abundance));
    set.spectrumPeaks.push_back({c.mz, 0, 0});
  }
  set.axis = SpectrumAxis::MassToCharge;
  // The profile stays for the spectrum's plot.
  if (profile) set.trace = PlotTrace{std::move(spectrum.mz), std::move(spectrum.intensities)};
  set.description = Description(spectrum.runId, fileName);
  loaded.notes = std::move(spectrum.notes);
  // Added after the run's own notes have been moved in, as that assignment replaces the whole
  // list.
  if (!kept.empty()) loaded.notes.push_back(std::move(kept));
  return loaded;
}

}  // namespace host::runs
