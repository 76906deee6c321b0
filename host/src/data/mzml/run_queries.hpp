#pragma once
// What the host asks of a run: a chromatogram (total-ion, base-peak or
// extracted-ion) and the MS1 spectrum nearest a time. Each reads the
// document as a stream, or follows its index where that is quicker, and
// keeps no more than one spectrum's arrays at a time besides its result.
#include <string>
#include <variant>
#include <vector>

#include "data/mzml/records.hpp"
#include "data/mzml/run_bytes.hpp"

namespace host::data::mzml {

struct RunTrace {
  std::string runId;
  std::vector<double> minutes;
  std::vector<double> intensities;
  bool stored = false;  // the file's own chromatogram, not one made from its spectra
  // Why the file's index was not followed, when it has one that is wrong.
  std::string indexNote;
};

enum class TraceKind { TotalIon, BasePeak };

// The stored chromatogram of that kind, else one point per MS1 spectrum:
// the sum (total ion) or the largest (base peak) of its intensities.
std::variant<RunTrace, std::string> ReadRunChromatogram(const RunBytes& bytes, TraceKind kind);

// The sum of each MS1 spectrum's intensities within mz ± tolerance.
std::variant<RunTrace, std::string> ReadIonChromatogram(const RunBytes& bytes, double mz, double tolerance);

struct RunSpectrum {
  std::string runId;
  std::string spectrumId;
  double scanMinutes = 0;
  SpectrumForm form = SpectrumForm::Unstated;
  std::vector<double> mz;
  std::vector<double> intensities;
  std::string indexNote;
};

// The MS1 spectrum whose scan start time is nearest `minutes` (the
// earlier on a tie); `minutes` must lie within the run's MS1 spectra.
std::variant<RunSpectrum, std::string> ReadSpectrumNear(const RunBytes& bytes, double minutes);

}  // namespace host::data::mzml
