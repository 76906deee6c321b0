#pragma once
// What the host reads of a run, whatever its file's format: a trace (a
// chromatogram as the instrument recorded it, or one made from the run's
// spectra) and a spectrum. Each source of runs (run_source.hpp) fills
// these, and data_sets.hpp makes them into the host's chromatograms and
// spectra, the same objects a CSV peak table makes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/shown_field.hpp"

namespace host::runs {

// The chromatograms a run is asked for by kind.
enum class TraceKind { TotalIon, BasePeak };

struct RunTrace {
  std::string runId;
  std::vector<double> minutes;
  std::vector<double> intensities;
  bool stored = false;  // the file's own chromatogram, not one made from its spectra
  // Why the file's index was not followed, when it has one that is wrong.
  std::string indexNote;
};

// Whether a spectrum's points are peaks already or a profile to centroid.
enum class SpectrumForm { Unstated, Centroid, Profile };

struct RunSpectrum {
  std::string runId;
  std::string spectrumId;
  double scanMinutes = 0;
  SpectrumForm form = SpectrumForm::Unstated;
  std::vector<double> mz;
  std::vector<double> intensities;
  std::string indexNote;
};

// "spectrum 'scan=3'", as refusals name a spectrum or a chromatogram of a
// run by its id.
inline std::string SpectrumPlace(std::string_view id) { return "spectrum " + QuotedField(id); }
inline std::string ChromatogramPlace(std::string_view id) { return "chromatogram " + QuotedField(id); }

// The most a data set holds: peaks (a peak number is 16 bits wide in the
// plug-in's calls) and the points of a trace.
inline constexpr std::size_t kMostPeaks = 65535;
inline constexpr std::size_t kMostTracePoints = 10'000'000;

}  // namespace host::runs
