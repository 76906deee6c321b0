#pragma once
// The mzML reader lives in a module of the host of its own,
// libquillet_mzml.so, opened the first time a run's chromatogram or
// spectrum is read: it brings expat, zlib and libmsnumpress with it, and a
// run of a macro that reads no mzML need not load them. The host knows a
// run by its first bytes and opens the file itself (mzml_source.cpp,
// run_bytes.hpp); this is what the module gives it, through its one entry.
#include <string>
#include <variant>

#include "runs/mzml/reader/run_queries.hpp"
#include "runs/mzml/run_bytes.hpp"

namespace host::runs::mzml {

// Each read of a run may be given the slot where the host keeps the run's
// catalog for the file while the macro runs (reader/run_catalog.hpp): a
// read that needs one takes it from there, or reads it and leaves it there.
struct ReaderModule {
  std::variant<RunTrace, std::string> (*readRunChromatogram)(const RunBytes& bytes, const ChromatogramChoice& choice,
                                                             CatalogSlot* slot);
  std::variant<std::vector<RunTrace>, std::string> (*readIonChromatograms)(const RunBytes& bytes,
                                                                           std::span<const IonWindow> windows);
  std::variant<RunSpectrum, std::string> (*readSpectrumNear)(const RunBytes& bytes, double minutes, CatalogSlot* slot);
  std::variant<RunSummary, std::string> (*readRunSummary)(const RunBytes& bytes);
  std::variant<RunSpectra, std::string> (*readSpectraBetween)(const RunBytes& bytes, TimeRange range,
                                                              CatalogSlot* slot);
};

// The module's file, opened beside the host's libpellimar.so
// (host/module_anchor.hpp), and its entry:
//   extern "C" const host::runs::mzml::ReaderModule* QuilletMzmlReader();
inline constexpr char kReaderModuleFile[] = "libquillet_mzml.so";
inline constexpr char kReaderModuleEntry[] = "QuilletMzmlReader";

}  // namespace host::runs::mzml
