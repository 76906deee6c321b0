#pragma once
// What the host reads of a run, whatever its file's format: a trace (a
// chromatogram as the instrument recorded it, or one made from the run's
// spectra), a spectrum, and what a run holds in all. Each source of runs
// (run_source.hpp) fills these, and data_sets.hpp makes them into the
// host's chromatograms and spectra, the same objects a CSV peak table
// makes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/shown_field.hpp"

namespace host::runs {

// The chromatogram LOADCGRAM asks of a run: the total-ion or base-peak one
// (stored, else made from the spectra), one the run stores, named by its id
// or by its place among them (from 1), or its UV trace: the stored
// absorption chromatogram, or at a wavelength, the chromatogram its
// diode-array spectra give over the band nanometres ± bandwidth / 2.
struct ChromatogramChoice {
  enum class By { TotalIon, BasePeak, Id, Position, Ultraviolet };
  By by = By::TotalIon;
  std::string id;
  std::size_t position = 0;
  std::optional<double> nanometres;
  double bandwidth = 0;

  static ChromatogramChoice TotalIon() { return {}; }
  static ChromatogramChoice BasePeak() { return {By::BasePeak, {}, 0, {}, 0}; }
  static ChromatogramChoice Id(std::string id) { return {By::Id, std::move(id), 0, {}, 0}; }
  static ChromatogramChoice Position(std::size_t n) { return {By::Position, {}, n, {}, 0}; }
  static ChromatogramChoice Ultraviolet(std::optional<double> nm = {}, double bandwidth = 0) {
    return {By::Ultraviolet, {}, 0, nm, bandwidth};
  }
};

// An extracted-ion chromatogram's window: the m/z within mz ± tolerance.
struct IonWindow {
  double mz = 0;
  double tolerance = 0;
};

// Retention times from `from` to `to` minutes, both ends in.
struct TimeRange {
  double from = 0;
  double to = 0;
};

struct RunTrace {
  std::string runId;
  std::vector<double> minutes;
  std::vector<double> intensities;
  bool stored = false;  // the file's own chromatogram, not one made from its spectra
  // What the reader tells of how it read the file (an index it did not
  // follow, spectra it passed over), each a sentence.
  std::vector<std::string> notes;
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
  std::vector<std::string> notes;
};

// The MS1 spectra of a time range, in the order of the run.
struct RunSpectra {
  std::string runId;
  std::vector<RunSpectrum> spectra;
  std::vector<std::string> notes;
};

// What a run holds, as `quillet-host info` shows it.
struct SpectraSummary {
  std::string what;          // "MS1", "MS2", ..., "MS (no level given)", "UV (diode array)"
  bool wavelengths = false;  // spectra over wavelengths (nm), not m/z
  std::size_t count = 0;
  double firstMinutes = 0, lastMinutes = 0;  // of those with a scan start time
  bool timed = false;                        // some had one
  double lowestMz = 0, highestMz = 0;        // of their arrays: m/z, or nm
  bool anyPoints = false;                    // some had points
  std::size_t profile = 0, centroid = 0, unstated = 0;
};
struct StoredChromatogramSummary {
  std::string id;
  std::string kind;  // "total ion current", "selected reaction monitoring", ...
  std::size_t points = 0;
};
struct RunSummary {
  std::string runId;
  std::string format;                   // "mzML 1.1.0, indexed"
  std::vector<SpectraSummary> spectra;  // by MS level, from 1
  std::size_t untimedSpectra = 0;       // spectra without a scan start time
  std::vector<StoredChromatogramSummary> chromatograms;
  std::vector<std::string> notes;
};

// "spectrum 'scan=3'", as refusals name a spectrum or a chromatogram of a
// run by its id.
inline std::string SpectrumPlace(std::string_view id) { return "spectrum " + QuotedField(id); }
inline std::string ChromatogramPlace(std::string_view id) { return "chromatogram " + QuotedField(id); }

// The most a data set holds: peaks (a peak number is 16 bits wide in the
// plug-in's calls) and the points of a trace.
inline constexpr std::size_t kMostPeaks = 65535;
inline constexpr std::size_t kMostTracePoints = 10'000'000;
// The most points the extracted-ion chromatograms of one read hold together.
inline constexpr std::size_t kMostIonTracePoints = 50'000'000;

}  // namespace host::runs
