/*
 * Averages the spectra of a run's time range, less those of a background range if one is given,
 * into one new spectrum. The profiles among them are counted first, because that count decides
 * both whether the spectra can be averaged together and which averaging is used. The result takes
 * its run from the signal and its label from the signal's size and the range.
 */
#include "runs/averaged_spectra.hpp"

#include <vector>

#include "spectra/spectrum_averaging.hpp"
#include "text/number_format.hpp"

namespace host::runs {
namespace {

// The spectra's points, and whether they are all profiles (a spectrum that
// does not say is a centroid spectrum, as LOADMS takes one alone).
struct Points {
  std::vector<spectra::SpectrumPoints> points;
  std::size_t profiles = 0;
};

Points PointsOf(const RunSpectra& set) {
  Points out;
  for (const RunSpectrum& s : set.spectra) {
    out.points.push_back({s.mz, s.intensities});
    if (s.form == SpectrumForm::Profile) ++out.profiles;
  }
  return out;
}

// Three spectra with two profiles are mixed; with none or three they are not, and neither is an
// empty set.
bool Mixed(const Points& p) { return p.profiles != 0 && p.profiles != p.points.size(); }

}  // namespace

std::variant<RunSpectrum, std::string> AverageRunSpectra(const RunSpectra& signal, const TimeRange& range,
                                                         const RunSpectra* background) {
  using Result = std::variant<RunSpectrum, std::string>;
  const Points spectra = PointsOf(signal);
  const Points less = background != nullptr ? PointsOf(*background) : Points{};
  const bool profile = spectra.profiles > 0;
  // A background without spectra has no form of its own, so it is compared with the signal only
  // when it holds some.
  if (Mixed(spectra) || Mixed(less) || (!less.points.empty() && (less.profiles > 0) != profile)) {
    return Result(std::in_place_index<1>, std::string("its spectra to average are profile and centroid spectra both, "
                                                      "which are not averaged together"));
  }
  spectra::AveragedSpectrum mean = profile ? spectra::AverageProfiles(spectra.points, less.points)
                                           : spectra::AverageCentroids(spectra.points, less.points);
  RunSpectrum averaged;
  averaged.runId = signal.runId;
  averaged.spectrumId = "the mean of " + std::to_string(signal.spectra.size()) + " from " + FormatNumber(range.from) +
                        " to " + FormatNumber(range.to) + " min";
  // The mean is placed at the middle of the range: 2 to 3 min gives 2.5.
  averaged.scanMinutes = (range.from + range.to) / 2;
  averaged.form = profile ? SpectrumForm::Profile : SpectrumForm::Centroid;
  averaged.mz = std::move(mean.mz);
  averaged.intensities = std::move(mean.intensities);
  averaged.notes = signal.notes;
  if (background != nullptr) {
    for (const std::string& note : background->notes) averaged.notes.push_back(note);
  }
  return averaged;
}

}  // namespace host::runs
