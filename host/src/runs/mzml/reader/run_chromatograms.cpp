// Chromatograms of a run: stored ones found through the index where it
// fits, else the whole document read in order, summing its MS1 spectra.
#include <algorithm>
#include <cmath>
#include <limits>

#include "runs/mzml/reader/document_reader.hpp"
#include "runs/mzml/reader/record_arrays.hpp"
#include "runs/mzml/reader/run_index.hpp"
#include "runs/mzml/reader/run_queries.hpp"
#include "text/number_format.hpp"

namespace host::runs::mzml {
namespace {

using TraceResult = std::variant<RunTrace, std::string>;

TraceResult Refuse(std::string reason) { return TraceResult(std::in_place_index<1>, std::move(reason)); }

// The chromatogram a record holds, its times in minutes.
std::optional<std::string> StoredTrace(const ChromatogramRecord& record, RunTrace& trace, DecodeScratch& scratch) {
  const std::string place = ChromatogramPlace(record.header.id);
  std::vector<double> times, values;
  const std::size_t length = record.header.defaultArrayLength;
  if (auto fault = DecodeKind(record.arrays, ArrayKind::Time, length, place, times, scratch)) return fault;
  if (auto fault = DecodeKind(record.arrays, ArrayKind::Intensity, length, place, values, scratch)) return fault;
  const auto timeArray = std::find_if(record.arrays.begin(), record.arrays.end(),
                                      [](const EncodedArray& a) { return a.encoding.kind == ArrayKind::Time; });
  const double perUnit = timeArray != record.arrays.end() ? timeArray->encoding.timeToMinutes : 1.0;
  if (perUnit == 0) {
    return place + ": its time array is in " + timeArray->encoding.timeUnit + ", not in seconds or minutes";
  }
  if (times.size() != values.size()) return place + ": its time and intensity arrays differ in length";
  trace.minutes.clear();
  trace.intensities.clear();
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (auto fault = AppendPoint(trace.minutes, trace.intensities, times[i] * perUnit, values[i], place)) return fault;
  }
  trace.stored = true;
  return std::nullopt;
}

enum class Reduce { Sum, Largest, Window };

// One point per MS1 spectrum; a stored chromatogram of the kind asked for
// is taken instead when the document holds one.
class TraceVisitor final : public RunVisitor {
 public:
  TraceVisitor(Reduce reduce, ChromatogramKind stored) : reduce_(reduce), storedKind_(stored) {}
  void SetWindow(double low, double high) {
    low_ = low;
    high_ = high;
  }

  unsigned WantSpectrum(const SpectrumHeader& header) override {
    if (haveStored_ || !header.IsMs1()) return kWantNothing;
    return kWantIntensity | (reduce_ == Reduce::Window ? kWantMz : 0u);
  }
  unsigned WantChromatogram(const ChromatogramHeader& header) override {
    const bool wanted = !haveStored_ && storedKind_ != ChromatogramKind::Other && header.kind == storedKind_;
    return wanted ? kWantTime | kWantIntensity : kWantNothing;
  }
  Verdict TakeSpectrum(SpectrumRecord& record) override;
  Verdict TakeChromatogram(ChromatogramRecord& record) override {
    if (auto fault = StoredTrace(record, stored_, scratch_)) return Verdict::Fail(*fault);
    haveStored_ = true;
    return Verdict::Stop();
  }

  RunTrace& result() { return haveStored_ ? stored_ : summed_; }
  bool haveStored() const { return haveStored_; }
  std::size_t spectra() const { return spectra_; }
  // Whether some spectrum's m/z range met the window, and the range of all.
  bool windowMet() const { return windowMet_; }
  double lowestMz() const { return lowestMz_; }
  double highestMz() const { return highestMz_; }

 private:
  double Reduced(const std::vector<double>& mz, const std::vector<double>& values);

  Reduce reduce_;
  ChromatogramKind storedKind_;
  double low_ = 0, high_ = 0;
  bool haveStored_ = false;
  RunTrace summed_, stored_;
  std::size_t spectra_ = 0;
  bool windowMet_ = false;
  double lowestMz_ = std::numeric_limits<double>::infinity();
  double highestMz_ = -std::numeric_limits<double>::infinity();
  std::vector<double> mz_, values_;
  DecodeScratch scratch_;
};

Verdict TraceVisitor::TakeSpectrum(SpectrumRecord& record) {
  const SpectrumHeader& header = record.header;
  if (auto fault = CheckScanTime(header)) return Verdict::Fail(*fault);
  const std::string place = SpectrumPlace(header.id);
  const std::size_t length = header.defaultArrayLength;
  if (auto fault = DecodeKind(record.arrays, ArrayKind::Intensity, length, place, values_, scratch_)) {
    return Verdict::Fail(*fault);
  }
  if (reduce_ == Reduce::Window) {
    if (auto fault = DecodeKind(record.arrays, ArrayKind::Mz, length, place, mz_, scratch_)) return Verdict::Fail(*fault);
    if (mz_.size() != values_.size()) return Verdict::Fail(place + ": its m/z and intensity arrays differ in length");
  }
  ++spectra_;
  const double value = Reduced(mz_, values_);
  // Each intensity is finite, but their sum may pass the largest number.
  if (!std::isfinite(value)) return Verdict::Fail(place + ": its intensities sum past the largest number (1.8e308)");
  if (auto fault = AppendPoint(summed_.minutes, summed_.intensities, *header.scanStartMinutes, value, place)) {
    return Verdict::Fail(*fault);
  }
  return Verdict::Go();
}

double TraceVisitor::Reduced(const std::vector<double>& mz, const std::vector<double>& values) {
  double value = 0;
  switch (reduce_) {
    case Reduce::Sum:
      for (const double v : values) value += v;
      break;
    case Reduce::Largest:
      for (const double v : values) value = std::max(value, v);
      break;
    case Reduce::Window: {
      double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
      for (std::size_t i = 0; i < mz.size(); ++i) {
        lowest = std::min(lowest, mz[i]);
        highest = std::max(highest, mz[i]);
        if (mz[i] >= low_ && mz[i] <= high_) value += values[i];
      }
      windowMet_ = windowMet_ || (!mz.empty() && lowest <= high_ && highest >= low_);
      lowestMz_ = std::min(lowestMz_, lowest);
      highestMz_ = std::max(highestMz_, highest);
      break;
    }
  }
  return value;
}

// Reads only the header of an element from an offset.
class HeaderVisitor final : public RunVisitor {
 public:
  unsigned WantSpectrum(const SpectrumHeader& header) override {
    spectrum = header;
    return kStopReading;
  }
  unsigned WantChromatogram(const ChromatogramHeader& header) override {
    chromatogram = header;
    return kStopReading;
  }
  SpectrumHeader spectrum;
  ChromatogramHeader chromatogram;
};

// The stored chromatogram of `kind` through the index: found (in
// `trace`), not in the index, or the index does not fit (the note says why).
enum class IndexLookup { Found, Absent, Misfit };

IndexLookup FindStored(const RunBytes& bytes, const DocumentHead& head, const RunIndex& index, ChromatogramKind kind,
                       RunTrace& trace, std::string& error) {
  ElementReader reader(head);
  for (const IndexEntry& entry : index.chromatograms) {
    HeaderVisitor headers;
    const ReadResult header =
        reader.Read(*bytes.FromOffset(entry.offset), ElementKind::Chromatogram, entry.id, headers);
    if (!header.fits) {
      trace.indexNote = MisfitIndexNote(ChromatogramPlace(entry.id));
      return IndexLookup::Misfit;
    }
    if (!header.error.empty()) {
      error = header.error;
      return IndexLookup::Found;
    }
    if (headers.chromatogram.kind != kind) continue;
    TraceVisitor whole(Reduce::Sum, kind);
    const ReadResult read = reader.Read(*bytes.FromOffset(entry.offset), ElementKind::Chromatogram, entry.id, whole);
    error = read.error;
    if (read.error.empty()) trace = std::move(whole.result());
    return IndexLookup::Found;
  }
  return IndexLookup::Absent;
}

std::string NoSpectraReason(TraceKind kind) {
  return kind == TraceKind::TotalIon
             ? "it has no MS1 spectra and stores no total-ion chromatogram"
             : "it has no MS1 spectra and stores no base-peak chromatogram";
}

}  // namespace

TraceResult ReadRunChromatogram(const RunBytes& bytes, TraceKind kind) {
  const ChromatogramKind stored = kind == TraceKind::TotalIon ? ChromatogramKind::TotalIon : ChromatogramKind::BasePeak;
  DocumentHead head;
  if (auto fault = ReadHead(bytes, head)) return Refuse(*fault);
  std::string note;
  if (MayFollowIndex(bytes, head)) {
    auto index = ReadRunIndex(bytes);
    if (auto* reason = std::get_if<std::string>(&index)) {
      note = UnreadIndexNote(*reason);
    } else {
      RunTrace found;
      std::string error;
      const IndexLookup lookup = FindStored(bytes, head, std::get<RunIndex>(index), stored, found, error);
      if (!error.empty()) return Refuse(error);
      if (lookup == IndexLookup::Found) {
        found.runId = head.runId;
        return found;
      }
      note = found.indexNote;
    }
  }
  TraceVisitor visitor(kind == TraceKind::TotalIon ? Reduce::Sum : Reduce::Largest, stored);
  DocumentHead whole;
  if (const ReadResult read = ReadDocument(*bytes.FromStart(), ReadScope::Document, visitor, whole);
      !read.error.empty()) {
    return Refuse(read.error);
  }
  if (!visitor.haveStored() && visitor.spectra() == 0) return Refuse(NoSpectraReason(kind));
  RunTrace trace = std::move(visitor.result());
  trace.runId = whole.runId;
  trace.indexNote = note;
  return trace;
}

TraceResult ReadIonChromatogram(const RunBytes& bytes, double mz, double tolerance) {
  TraceVisitor visitor(Reduce::Window, ChromatogramKind::Other);
  visitor.SetWindow(mz - tolerance, mz + tolerance);
  DocumentHead head;
  if (const ReadResult read = ReadDocument(*bytes.FromStart(), ReadScope::Document, visitor, head);
      !read.error.empty()) {
    return Refuse(read.error);
  }
  if (visitor.spectra() == 0) return Refuse("it has no MS1 spectra");
  if (!visitor.windowMet()) {
    std::string reason = "m/z " + FormatNumber(mz) + " \u00B1 " + FormatNumber(tolerance) +
                         " lies outside every MS1 spectrum";
    if (visitor.lowestMz() <= visitor.highestMz()) {
      reason += " (their m/z runs from " + ShownNumber(visitor.lowestMz(), mz + tolerance) + " to " +
                ShownNumber(visitor.highestMz(), mz - tolerance) + ")";
    }
    return Refuse(reason);
  }
  RunTrace trace = std::move(visitor.result());
  trace.runId = head.runId;
  return trace;
}

}  // namespace host::runs::mzml
