#pragma once
// What the mzML reader answers of a run, in the terms of the run model
// (runs/run_model.hpp): a chromatogram (total-ion, base-peak, stored or
// extracted-ion), the MS1 spectrum nearest a time or those of a time range,
// and what the run holds. Each reads the document as a stream, or reads
// only the elements it needs from where the run's catalog (kept in `slot`
// for the next read, where one is given) says they begin, and keeps no
// more than one spectrum's arrays at a time besides its result. Spectra
// without a scan start time are passed over, and the result's notes tell of
// them, and of an index that does not fit the document.
#include <span>
#include <string>
#include <variant>

#include "runs/mzml/reader/run_catalog.hpp"
#include "runs/mzml/run_bytes.hpp"
#include "runs/run_model.hpp"

namespace host::runs::mzml {

// The stored chromatogram the choice takes; for a total-ion or base-peak
// chromatogram the run does not store, one point per MS1 spectrum: the sum
// (total ion) or the largest (base peak) of its intensities.
std::variant<RunTrace, std::string> ReadRunChromatogram(const RunBytes& bytes, const ChromatogramChoice& choice,
                                                        CatalogSlot* slot = nullptr);

// For each window, the sum of each MS1 spectrum's intensities within it,
// all in one read of the run; all zeros, with a note, for a window that
// meets no spectrum's m/z range.
std::variant<std::vector<RunTrace>, std::string> ReadIonChromatograms(const RunBytes& bytes,
                                                                      std::span<const IonWindow> windows);
// The same for one window.
std::variant<RunTrace, std::string> ReadIonChromatogram(const RunBytes& bytes, double mz, double tolerance);

// The MS1 spectrum whose scan start time is nearest `minutes` (the
// earlier on a tie); `minutes` must lie within the run's MS1 spectra.
std::variant<RunSpectrum, std::string> ReadSpectrumNear(const RunBytes& bytes, double minutes,
                                                        CatalogSlot* slot = nullptr);

// The MS1 spectra whose scan start times lie within `range`, decoded, in
// the run's order; refused when the range holds none.
std::variant<RunSpectra, std::string> ReadSpectraBetween(const RunBytes& bytes, TimeRange range,
                                                         CatalogSlot* slot = nullptr);

// The notes of what the catalog's reading found (the index not fitting,
// MS1 spectra without a scan start time).
std::vector<std::string> CatalogNotes(const RunCatalog& catalog);

// What the run holds: its spectra by MS level (their times, m/z and
// forms) and its stored chromatograms, read in one pass.
std::variant<RunSummary, std::string> ReadRunSummary(const RunBytes& bytes);

}  // namespace host::runs::mzml
