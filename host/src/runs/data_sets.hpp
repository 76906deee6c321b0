#pragma once
// A run's traces and spectra (run_model.hpp) made into the host's data
// sets, the same spectra and chromatograms the CSV tables make: a
// chromatogram keeps its trace and its integrated peaks (with their
// extents for the plot), a spectrum its peaks with their exact m/z,
// centroided first when it is a profile. Any source of runs makes its data sets here.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/objects.hpp"
#include "integration/chromatogram_integration.hpp"
#include "runs/run_model.hpp"
#include "spectra/centroid_parameters.hpp"

namespace host::runs {

// A data set and what the host tells of how it was read (an index it did
// not follow, spectra it passed over), each a sentence.
struct LoadedSet {
  DataSet set;
  std::vector<std::string> notes;
};

// What the chromatogram keeps of an integrated peak beyond its record.
PeakExtent ExtentOf(const integration::IntegratedPeak& peak);

// The chromatogram of `trace`, integrated with `settings`, or why it cannot
// be one; its description the run's id, else `fileName`.
std::variant<LoadedSet, std::string> ChromatogramFromRun(RunTrace trace, std::string_view fileName,
                                                         const integration::IntegrationSettings& settings);

// The spectrum's peaks, or why they cannot be a spectrum's; its description
// the run's id, else `fileName`. A profile is centroided with `centroiding`
// and kept as the spectrum's trace (its m/z and intensities) for its plot.
// Each peak keeps its exact m/z beside its record. Of more peaks than a
// spectrum holds (kMostPeaks), the most intense are kept, and the note says
// so.
std::variant<LoadedSet, std::string> SpectrumFromRun(RunSpectrum spectrum, std::string_view fileName,
                                                     const spectra::CentroidSettings& centroiding = {});

}  // namespace host::runs
