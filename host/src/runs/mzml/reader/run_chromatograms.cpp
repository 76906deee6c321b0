// Chromatograms of a run: a stored one found among the run's catalog
// (run_catalog.hpp) and read alone, else the whole document read in order;
// a total-ion or base-peak chromatogram the run does not store is made from
// its MS1 spectra, a UV trace at a wavelength from its diode-array spectra,
// and an extracted-ion one always from its MS1 spectra.
#include <algorithm>
#include <cmath>
#include <limits>

#include "runs/mzml/reader/document_reader.hpp"
#include "runs/mzml/reader/record_arrays.hpp"
#include "runs/mzml/reader/run_catalog.hpp"
#include "runs/mzml/reader/run_queries.hpp"
#include "runs/mzml/reader/spectrum_times.hpp"
#include "runs/mzml/reader/stored_choice.hpp"
#include "text/number_format.hpp"
#include "text/shown_field.hpp"

namespace host::runs::mzml {
namespace {

using TraceResult = std::variant<RunTrace, std::string>;

TraceResult Refuse(std::string reason) { return TraceResult(std::in_place_index<1>, std::move(reason)); }

// The array of a stored chromatogram's values: its intensities, or for a
// chromatogram of another quantity its pressures, flow rates or
// temperatures.
ArrayKind ValueKind(const ChromatogramRecord& record) {
  for (const ArrayKind kind :
       {ArrayKind::Intensity, ArrayKind::Pressure, ArrayKind::FlowRate, ArrayKind::Temperature}) {
    const bool held = std::any_of(record.arrays.begin(), record.arrays.end(),
                                  [&](const EncodedArray& a) { return a.encoding.kind == kind; });
    if (held) return kind;
  }
  return ArrayKind::Intensity;
}

// The chromatogram a record holds, its times in minutes.
std::optional<std::string> StoredTrace(const ChromatogramRecord& record, RunTrace& trace, DecodeScratch& scratch) {
  const std::string place = ChromatogramPlace(record.header.id);
  std::vector<double> times, values;
  const std::size_t length = record.header.defaultArrayLength;
  if (auto fault = DecodeKind(record.arrays, ArrayKind::Time, length, place, times, scratch)) return fault;
  const ArrayKind valueKind = ValueKind(record);
  if (auto fault = DecodeKind(record.arrays, valueKind, length, place, values, scratch)) return fault;
  const auto timeArray = std::find_if(record.arrays.begin(), record.arrays.end(),
                                      [](const EncodedArray& a) { return a.encoding.kind == ArrayKind::Time; });
  const double perUnit = timeArray != record.arrays.end() ? timeArray->encoding.timeToMinutes : 1.0;
  if (perUnit == 0) {
    return place + ": its time array is in " + timeArray->encoding.timeUnit + ", not in seconds or minutes";
  }
  if (times.size() != values.size()) {
    return place + ": its time and " + std::string(ArrayName(valueKind)) + "s differ in length";
  }
  trace.minutes.clear();
  trace.intensities.clear();
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (auto fault = AppendPoint(trace.minutes, trace.intensities, times[i] * perUnit, values[i], place)) return fault;
  }
  trace.stored = true;
  return std::nullopt;
}

// What each spectrum gives the chromatogram made of them: nothing (a
// stored chromatogram is sought alone); of an MS1 spectrum the sum or the
// largest of its intensities; of a diode-array spectrum the mean within a
// band of wavelengths. (Extracted ions: run_ion_chromatograms.cpp.)
enum class Reduce { None, Sum, Largest, Band };

Reduce ReduceFor(const ChromatogramChoice& choice) {
  switch (choice.by) {
    case ChromatogramChoice::By::TotalIon: return Reduce::Sum;
    case ChromatogramChoice::By::BasePeak: return Reduce::Largest;
    case ChromatogramChoice::By::Ultraviolet: return choice.nanometres ? Reduce::Band : Reduce::None;
    case ChromatogramChoice::By::Id:
    case ChromatogramChoice::By::Position: break;
  }
  return Reduce::None;
}

// A spectrum's intensities summed, in order, and their largest: the TIC's
// and the BPC's point. Kept out of line: inlined into the visitor, the
// compiler kept the sum in memory across the loop, a fifth of a TIC's time.
[[gnu::noinline]] double Sum(const std::vector<double>& values) {
  double sum = 0;
  for (const double v : values) sum += v;
  return sum;
}

[[gnu::noinline]] double Largest(const std::vector<double>& values) {
  double largest = 0;
  for (const double v : values) largest = std::max(largest, v);
  return largest;
}

// The UV absorbance a diode-array spectrum gives at `nm`: the mean of its
// intensities at the wavelengths within nm ± bandwidth / 2; where none lies
// within the band, the straight line between the wavelengths on either
// side of nm. A spectrum whose wavelengths do not reach nm gives none.
std::optional<double> BandMean(const std::vector<double>& wavelengths, const std::vector<double>& values, double nm,
                               double bandwidth) {
  const double low = nm - bandwidth / 2, high = nm + bandwidth / 2;
  double sum = 0;
  std::size_t count = 0;
  // The nearest wavelengths below and above nm, for a band that holds none.
  std::size_t below = wavelengths.size(), above = wavelengths.size();
  for (std::size_t i = 0; i < wavelengths.size(); ++i) {
    const double w = wavelengths[i];
    if (w >= low && w <= high) {
      sum += values[i];
      ++count;
    }
    if (w <= nm && (below == wavelengths.size() || w > wavelengths[below])) below = i;
    if (w >= nm && (above == wavelengths.size() || w < wavelengths[above])) above = i;
  }
  if (count > 0) return sum / static_cast<double>(count);
  if (below == wavelengths.size() || above == wavelengths.size()) return std::nullopt;
  const double span = wavelengths[above] - wavelengths[below];
  if (span == 0) return values[below];
  const double share = (nm - wavelengths[below]) / span;
  return values[below] + share * (values[above] - values[below]);
}

// One point per MS1 spectrum with a scan start time; the stored
// chromatogram a choice takes is kept instead when the document holds one.
class TraceVisitor final : public RunVisitor {
 public:
  TraceVisitor(Reduce reduce, const ChromatogramChoice& choice) : reduce_(reduce), choice_(choice) {}

  unsigned WantSpectrum(const SpectrumHeader& header) override {
    if (header.radiation) ++radiationSpectra_;
    const bool counted = reduce_ == Reduce::Band ? header.radiation : header.IsMs1();
    if (choice_.Settled() || reduce_ == Reduce::None || !counted) return kWantNothing;
    if (!Placed(header, untimed_, error_)) return error_.empty() ? kWantNothing : kStopReading;
    if (reduce_ == Reduce::Band) return kWantWavelength | kWantIntensity;
    return kWantIntensity;
  }
  unsigned WantChromatogram(const ChromatogramHeader& header) override {
    // The one "UV" alone would take: the first absorption chromatogram,
    // else the first radiation one.
    if (uvAlone_.Offer(header)) storedUv_ = header.id;
    if (reduce_ == Reduce::Band) return kWantNothing;
    return choice_.Offer(header) ? kWantTime | kWantIntensity | kWantQuantity : kWantNothing;
  }
  Verdict TakeSpectrum(SpectrumRecord& record) override;
  Verdict TakeChromatogram(ChromatogramRecord& record) override {
    if (auto fault = StoredTrace(record, stored_, scratch_)) return Verdict::Fail(*fault);
    haveStored_ = true;
    return choice_.Settled() ? Verdict::Stop() : Verdict::Go();
  }
  void SetBand(double nm, double bandwidth) {
    nm_ = nm;
    bandwidth_ = bandwidth;
  }

  const std::string& error() const { return error_; }
  RunTrace& result() { return haveStored_ ? stored_ : summed_; }
  bool haveStored() const { return haveStored_; }
  const StoredChoice& choice() const { return choice_; }
  const UntimedSpectra& untimed() const { return untimed_; }
  // The diode-array spectra seen, and the id of the stored UV chromatogram
  // that "UV" alone takes.
  std::size_t radiationSpectra() const { return radiationSpectra_; }
  const std::string& storedUv() const { return storedUv_; }
  std::size_t spectra() const { return spectra_; }

 private:
  double Reduced(const std::vector<double>& values) const;

  Reduce reduce_;
  StoredChoice choice_;
  double nm_ = 0, bandwidth_ = 0;
  std::size_t radiationSpectra_ = 0;
  StoredChoice uvAlone_{ChromatogramChoice::Ultraviolet()};
  std::string storedUv_;
  bool haveStored_ = false;
  RunTrace summed_, stored_;
  std::string error_;
  UntimedSpectra untimed_;
  std::size_t spectra_ = 0;
  std::vector<double> wavelengths_, values_;
  DecodeScratch scratch_;
};

Verdict TraceVisitor::TakeSpectrum(SpectrumRecord& record) {
  const SpectrumHeader& header = record.header;
  const std::string place = SpectrumPlace(header.id);
  if (reduce_ == Reduce::Band) {
    if (auto fault = DecodeWithIntensities(record, ArrayKind::Wavelength, wavelengths_, values_, scratch_)) {
      return Verdict::Fail(*fault);
    }
  } else if (auto fault =
                 DecodeKind(record.arrays, ArrayKind::Intensity, header.defaultArrayLength, place, values_, scratch_)) {
    return Verdict::Fail(*fault);
  }
  ++spectra_;
  double value = 0;
  if (reduce_ == Reduce::Band) {
    const std::optional<double> mean = BandMean(wavelengths_, values_, nm_, bandwidth_);
    if (!mean) {
      std::string reason = place + ": it holds no absorbance at " + FormatNumber(nm_) + " nm";
      if (!wavelengths_.empty()) {
        const auto [low, high] = std::minmax_element(wavelengths_.begin(), wavelengths_.end());
        reason += " (its wavelengths run from " + FormatNumber(*low) + " to " + FormatNumber(*high) + " nm)";
      }
      return Verdict::Fail(reason);
    }
    value = *mean;
  } else {
    value = Reduced(values_);
  }
  // Each intensity is finite, but their sum may pass the largest number.
  if (!std::isfinite(value)) return Verdict::Fail(place + ": its intensities sum past the largest number (1.8e308)");
  if (auto fault = AppendPoint(summed_.minutes, summed_.intensities, *header.scanStartMinutes, value, place)) {
    return Verdict::Fail(*fault);
  }
  return Verdict::Go();
}

double TraceVisitor::Reduced(const std::vector<double>& values) const {
  switch (reduce_) {
    case Reduce::Sum: return Sum(values);
    case Reduce::Largest: return Largest(values);
    case Reduce::None:
    case Reduce::Band: break;
  }
  return 0;
}

// Why a UV trace cannot be made: the run stores none, or has no diode-array
// spectra to make it at a wavelength; each says what the run has instead.
std::string NoUvReason(const ChromatogramChoice& choice, const TraceVisitor& visitor) {
  if (!choice.nanometres) {
    std::string reason = visitor.choice().Refusal();
    if (visitor.radiationSpectra() > 0) {
      reason += "; its " + std::to_string(visitor.radiationSpectra()) +
                " diode-array spectra give one at a wavelength: \"UV\", nm [, bandwidth]";
    }
    return reason;
  }
  if (visitor.radiationSpectra() > 0) return "none of its diode-array spectra has a scan start time";
  std::string reason =
      "it holds no diode-array spectra (absorption or electromagnetic radiation spectra) to make "
      "the UV trace at " +
      FormatNumber(*choice.nanometres) + " nm of";
  if (!visitor.storedUv().empty()) {
    reason += "; it stores the UV chromatogram " + QuotedField(visitor.storedUv()) + ", which \"UV\" alone loads";
  }
  return reason;
}

std::string NoSpectraReason(const ChromatogramChoice& choice, const UntimedSpectra& untimed) {
  const char* stored = choice.by == ChromatogramChoice::By::TotalIon ? "total-ion" : "base-peak";
  if (untimed.count() > 0) {
    return "none of its MS1 spectra has a scan start time, and it stores no " + std::string(stored) + " chromatogram";
  }
  return "it has no MS1 spectra and stores no " + std::string(stored) + " chromatogram";
}

// The notes of a read in order: why the index was not followed, and the
// spectra passed over.
void AddNotes(RunTrace& trace, const std::vector<std::string>& before, const UntimedSpectra& untimed) {
  trace.notes.insert(trace.notes.begin(), before.begin(), before.end());
  if (std::string note = untimed.Note(); !note.empty()) trace.notes.push_back(std::move(note));
}

// The stored chromatogram the choice takes, found among the catalog's:
// the trace, nothing when none fits, or why it cannot be read.
std::variant<std::optional<RunTrace>, std::string> StoredThroughCatalog(const RunBytes& bytes,
                                                                        const RunCatalog& catalog,
                                                                        StoredChoice& choice) {
  using Result = std::variant<std::optional<RunTrace>, std::string>;
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < catalog.chromatograms.size(); ++i) {
    if (choice.Offer(catalog.chromatograms[i].header)) best = i;
  }
  if (!best) return std::optional<RunTrace>();
  RunTrace trace;
  DecodeScratch scratch;
  const auto take = [&](ChromatogramRecord& record) {
    if (auto fault = StoredTrace(record, trace, scratch)) return Verdict::Fail(*fault);
    return Verdict::Stop();
  };
  if (auto fault = ReadCatalogChromatogram(bytes, catalog, *best, kWantTime | kWantIntensity | kWantQuantity, take)) {
    return Result(std::in_place_index<1>, *fault);
  }
  trace.runId = catalog.head.runId;
  trace.notes = catalog.notes;
  return std::optional(std::move(trace));
}

}  // namespace

TraceResult ReadRunChromatogram(const RunBytes& bytes, const ChromatogramChoice& choice, CatalogSlot* slot) {
  std::vector<std::string> notes;
  // The catalog says where a stored chromatogram begins. Of a gzip file it
  // is worth a whole read, which a chromatogram made of the spectra makes
  // anyway, so that read looks for the stored one as it goes instead.
  const bool uv = choice.by == ChromatogramChoice::By::Ultraviolet;
  if (!bytes.compressed() || (slot != nullptr && *slot)) {
    auto got = CatalogOf(bytes, slot, CatalogNeed::Chromatograms);
    if (auto* fault = std::get_if<std::string>(&got)) return Refuse(*fault);
    const RunCatalog& catalog = *std::get<std::shared_ptr<RunCatalog>>(got);
    StoredChoice stored(choice);
    auto found = StoredThroughCatalog(bytes, catalog, stored);
    if (auto* fault = std::get_if<std::string>(&found)) return Refuse(*fault);
    if (auto& trace = std::get<std::optional<RunTrace>>(found)) return std::move(*trace);
    // A UV trace not stored is made of the diode-array spectra, or the read
    // in order tells what the run has instead.
    if (stored.StoredOnly() && !uv) return Refuse(stored.Refusal());
    notes = catalog.notes;
  }
  TraceVisitor visitor(ReduceFor(choice), choice);
  if (choice.nanometres) visitor.SetBand(*choice.nanometres, choice.bandwidth);
  DocumentHead whole;
  const ReadResult read = ReadDocument(*bytes.FromStart(), ReadScope::Document, visitor, whole);
  if (!visitor.error().empty()) return Refuse(visitor.error());
  if (!read.error.empty()) return Refuse(read.error);
  if (!visitor.haveStored()) {
    if (uv && (!choice.nanometres || visitor.spectra() == 0)) return Refuse(NoUvReason(choice, visitor));
    if (visitor.choice().StoredOnly()) return Refuse(visitor.choice().Refusal());
    if (visitor.spectra() == 0) return Refuse(NoSpectraReason(choice, visitor.untimed()));
  }
  RunTrace trace = std::move(visitor.result());
  trace.runId = whole.runId;
  AddNotes(trace, notes, visitor.haveStored() ? UntimedSpectra() : visitor.untimed());
  return trace;
}

}  // namespace host::runs::mzml
