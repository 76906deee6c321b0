#pragma once
// What the reader keeps of a run from one read to the next while a macro
// runs (the host keeps it against the file's identity, so a file that
// changes is read again): its head, where each spectrum and chromatogram
// begins, each chromatogram's header and, once a read has asked for them,
// each spectrum's time, level and form. A spectrum looked up by its time, or
// the spectra of a time range, are then read alone from where they begin.
//
// Where they begin is taken from the document's own outline
// (document_outline.hpp), not from its index; the index is checked against
// the outline, and a note tells where it does not fit (an entry twice, fewer
// entries than the document has elements, an offset that is not where the
// element it names begins). A gzip-compressed document, or one whose markup
// the outline cannot scan, is read once in order for the same, and its
// elements are then read by their places in that order.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "runs/mzml/reader/document_reader.hpp"
#include "runs/mzml/reader/records.hpp"
#include "runs/mzml/reader/spectrum_times.hpp"
#include "runs/mzml/run_bytes.hpp"

namespace host::runs::mzml {

struct CatalogSpectrum {
  std::uint64_t offset = 0;  // where it begins, when the catalog's offsets serve
  double minutes = 0;        // its scan start time, when it has one
  bool timed = false;
  bool ms1 = false;
  bool radiation = false;  // a diode-array spectrum
  int msLevel = 0;
  SpectrumForm form = SpectrumForm::Unstated;
};

struct CatalogChromatogram {
  std::uint64_t offset = 0;
  ChromatogramHeader header;
};

struct RunCatalog {
  DocumentHead head;
  // Whether the entries' offsets are where their elements begin in the
  // file; else they are read by their places in document order.
  bool offsets = false;
  std::vector<CatalogChromatogram> chromatograms;
  // The spectra's offsets, and their headers once read (spectraRead).
  std::vector<std::uint64_t> spectrumOffsets;
  bool spectraRead = false;
  std::vector<CatalogSpectrum> spectra;
  UntimedSpectra untimedMs1;  // MS1 spectra without a scan start time
  // What the catalog's reading tells of the file (its index not fitting).
  std::vector<std::string> notes;

  // The one parser that reads the file's elements from their offsets, for
  // the catalog's headers and for every command's read after them, so a
  // file read by fifty commands makes one, not fifty. Made at the first
  // read; it reads with the catalog's head.
  ElementReader& Reader() const {
    if (!reader_) reader_ = std::make_unique<ElementReader>(head);
    return *reader_;
  }

 private:
  mutable std::unique_ptr<ElementReader> reader_;
};

// What a read asks of the catalog: the chromatograms alone, or the
// spectra's headers too.
enum class CatalogNeed { Chromatograms, Spectra };

// Where a catalog is kept between reads (the host's slot for the file);
// null keeps none.
using CatalogSlot = std::shared_ptr<void>;

// The run's catalog with what `need` asks, from `slot` where it is kept
// there, else read now (and kept there); or why the run cannot be read.
std::variant<std::shared_ptr<RunCatalog>, std::string> CatalogOf(const RunBytes& bytes, CatalogSlot* slot,
                                                                 CatalogNeed need);

// The records of the spectra at `positions` (ascending) of the catalog,
// with the arrays `wants` asks for, each read alone (or all in one read in
// order, for a catalog without offsets) and given to `take`; the
// chromatogram at `position` likewise. An element that is not the one the
// catalog found there (the file changed) is refused.
std::optional<std::string> ReadCatalogSpectra(const RunBytes& bytes, const RunCatalog& catalog,
                                              const std::vector<std::size_t>& positions, unsigned wants,
                                              const std::function<Verdict(SpectrumRecord&)>& take);
std::optional<std::string> ReadCatalogChromatogram(const RunBytes& bytes, const RunCatalog& catalog,
                                                   std::size_t position, unsigned wants,
                                                   const std::function<Verdict(ChromatogramRecord&)>& take);

}  // namespace host::runs::mzml
