// What a run holds, for `quillet-host info`: the document read once in
// order, each spectrum's header and m/z array (for the m/z it spans), each
// stored chromatogram's header; and the run's catalog, for what its index
// does not fit.
#include <algorithm>
#include <limits>
#include <map>

#include "runs/mzml/reader/document_reader.hpp"
#include "runs/mzml/reader/record_arrays.hpp"
#include "runs/mzml/reader/run_catalog.hpp"
#include "runs/mzml/reader/run_queries.hpp"
#include "runs/mzml/reader/spectrum_times.hpp"
#include "runs/mzml/reader/stored_choice.hpp"

namespace host::runs::mzml {
namespace {

// The groups of spectra, by MS level from 1; those of no level given and
// the diode array's after them.
constexpr int kNoLevel = std::numeric_limits<int>::max() - 1;
constexpr int kUv = std::numeric_limits<int>::max();

class SummaryVisitor final : public RunVisitor {
 public:
  unsigned WantSpectrum(const SpectrumHeader& header) override {
    if (auto fault = ScanTimeFault(header)) {
      error_ = *fault;
      return kStopReading;
    }
    // Diode-array spectra come last, after those of no level given.
    const int level = header.radiation ? kUv : header.IsMs1() ? 1 : header.msLevel > 0 ? header.msLevel : kNoLevel;
    SpectraSummary& group = levels_[level];
    if (group.count++ == 0) {
      group.what = level == kUv        ? "UV (diode array)"
                   : level == kNoLevel ? "MS (no level given)"
                                       : "MS" + std::to_string(level);
      group.wavelengths = level == kUv;
    }
    switch (header.form) {
      case SpectrumForm::Profile: ++group.profile; break;
      case SpectrumForm::Centroid: ++group.centroid; break;
      case SpectrumForm::Unstated: ++group.unstated; break;
    }
    if (LacksScanTime(header)) {
      ++untimed_;
    } else {
      const double t = *header.scanStartMinutes;
      group.firstMinutes = group.timed ? std::min(group.firstMinutes, t) : t;
      group.lastMinutes = group.timed ? std::max(group.lastMinutes, t) : t;
      group.timed = true;
    }
    current_ = &group;
    return group.wavelengths ? kWantWavelength : kWantMz;
  }
  Verdict TakeSpectrum(SpectrumRecord& record) override {
    const std::string place = SpectrumPlace(record.header.id);
    const ArrayKind kind = current_->wavelengths ? ArrayKind::Wavelength : ArrayKind::Mz;
    if (auto fault = DecodeKind(record.arrays, kind, record.header.defaultArrayLength, place, mz_, scratch_)) {
      return Verdict::Fail(*fault);
    }
    if (mz_.empty()) return Verdict::Go();
    const auto [low, high] = std::minmax_element(mz_.begin(), mz_.end());
    SpectraSummary& group = *current_;
    group.lowestMz = group.anyPoints ? std::min(group.lowestMz, *low) : *low;
    group.highestMz = group.anyPoints ? std::max(group.highestMz, *high) : *high;
    group.anyPoints = true;
    return Verdict::Go();
  }
  unsigned WantChromatogram(const ChromatogramHeader& header) override {
    chromatograms_.push_back({header.id, ChromatogramKindName(header.kind), header.defaultArrayLength});
    return kWantNothing;
  }

  const std::string& error() const { return error_; }
  RunSummary Summary() {
    RunSummary summary;
    for (auto& [level, group] : levels_) summary.spectra.push_back(std::move(group));
    summary.untimedSpectra = untimed_;
    summary.chromatograms = std::move(chromatograms_);
    return summary;
  }

 private:
  std::string error_;
  std::map<int, SpectraSummary> levels_;
  SpectraSummary* current_ = nullptr;
  std::size_t untimed_ = 0;
  std::vector<StoredChromatogramSummary> chromatograms_;
  std::vector<double> mz_;
  DecodeScratch scratch_;
};

}  // namespace

std::variant<RunSummary, std::string> ReadRunSummary(const RunBytes& bytes) {
  using Result = std::variant<RunSummary, std::string>;
  SummaryVisitor visitor;
  DocumentHead head;
  const ReadResult read = ReadDocument(*bytes.FromStart(), ReadScope::Document, visitor, head);
  if (!visitor.error().empty()) return Result(std::in_place_index<1>, visitor.error());
  if (!read.error.empty()) return Result(std::in_place_index<1>, read.error);
  RunSummary summary = visitor.Summary();
  summary.runId = head.runId;
  // What the catalog finds of the index, which the commands would warn of.
  if (!bytes.compressed()) {
    auto catalog = CatalogOf(bytes, nullptr, CatalogNeed::Spectra);
    if (auto* found = std::get_if<std::shared_ptr<RunCatalog>>(&catalog)) summary.notes = (*found)->notes;
  }
  summary.format =
      std::string("mzML") + (head.indexedRoot ? ", indexed" : "") + (bytes.compressed() ? ", gzip-compressed" : "");
  return summary;
}

}  // namespace host::runs::mzml
