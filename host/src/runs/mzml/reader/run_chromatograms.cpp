// Chromatograms of a run: a stored one found through the index where it
// fits, else the whole document read in order; a total-ion or base-peak
// chromatogram the run does not store is made from its MS1 spectra, and an
// extracted-ion one always is.
#include <algorithm>
#include <limits>

#include "runs/mzml/reader/document_reader.hpp"
#include "runs/mzml/reader/record_arrays.hpp"
#include "runs/mzml/reader/run_index.hpp"
#include "runs/mzml/reader/run_queries.hpp"
#include "runs/mzml/reader/spectrum_times.hpp"
#include "runs/mzml/reader/stored_choice.hpp"
#include "text/number_format.hpp"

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

// What each MS1 spectrum gives the chromatogram made of them: nothing (a
// stored chromatogram is sought alone), the sum or the largest of its
// intensities, or the sum within an m/z window.
enum class Reduce { None, Sum, Largest, Window };

Reduce ReduceFor(const ChromatogramChoice& choice) {
  switch (choice.by) {
    case ChromatogramChoice::By::TotalIon: return Reduce::Sum;
    case ChromatogramChoice::By::BasePeak: return Reduce::Largest;
    case ChromatogramChoice::By::Id:
    case ChromatogramChoice::By::Position: break;
  }
  return Reduce::None;
}

// One point per MS1 spectrum with a scan start time; the stored
// chromatogram a choice takes is kept instead when the document holds one.
class TraceVisitor final : public RunVisitor {
 public:
  TraceVisitor(Reduce reduce, const ChromatogramChoice& choice) : reduce_(reduce), choice_(choice) {}
  void SetWindow(double low, double high) {
    low_ = low;
    high_ = high;
  }

  unsigned WantSpectrum(const SpectrumHeader& header) override {
    if (haveStored_ || reduce_ == Reduce::None || !header.IsMs1()) return kWantNothing;
    if (auto fault = ScanTimeFault(header)) {
      error_ = *fault;
      return kStopReading;
    }
    if (LacksScanTime(header)) {
      untimed_.Count(header);
      return kWantNothing;
    }
    return kWantIntensity | (reduce_ == Reduce::Window ? kWantMz : 0u);
  }
  unsigned WantChromatogram(const ChromatogramHeader& header) override {
    if (reduce_ == Reduce::Window) return kWantNothing;
    return choice_.Offer(header) ? kWantTime | kWantIntensity | kWantQuantity : kWantNothing;
  }
  Verdict TakeSpectrum(SpectrumRecord& record) override;
  Verdict TakeChromatogram(ChromatogramRecord& record) override {
    if (auto fault = StoredTrace(record, stored_, scratch_)) return Verdict::Fail(*fault);
    haveStored_ = true;
    return Verdict::Stop();
  }

  const std::string& error() const { return error_; }
  RunTrace& result() { return haveStored_ ? stored_ : summed_; }
  bool haveStored() const { return haveStored_; }
  const StoredChoice& choice() const { return choice_; }
  const UntimedSpectra& untimed() const { return untimed_; }
  std::size_t spectra() const { return spectra_; }
  // Whether some spectrum's m/z range met the window, and the range of all.
  bool windowMet() const { return windowMet_; }
  double lowestMz() const { return lowestMz_; }
  double highestMz() const { return highestMz_; }

 private:
  double Reduced(const std::vector<double>& mz, const std::vector<double>& values);

  Reduce reduce_;
  StoredChoice choice_;
  double low_ = 0, high_ = 0;
  bool haveStored_ = false;
  RunTrace summed_, stored_;
  std::string error_;
  UntimedSpectra untimed_;
  std::size_t spectra_ = 0;
  bool windowMet_ = false;
  double lowestMz_ = std::numeric_limits<double>::infinity();
  double highestMz_ = -std::numeric_limits<double>::infinity();
  std::vector<double> mz_, values_;
  DecodeScratch scratch_;
};

Verdict TraceVisitor::TakeSpectrum(SpectrumRecord& record) {
  const SpectrumHeader& header = record.header;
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
  if (auto fault = AppendPoint(summed_.minutes, summed_.intensities, *header.scanStartMinutes, value, place)) {
    return Verdict::Fail(*fault);
  }
  return Verdict::Go();
}

double TraceVisitor::Reduced(const std::vector<double>& mz, const std::vector<double>& values) {
  double value = 0;
  switch (reduce_) {
    case Reduce::None: break;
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

// Keeps the one chromatogram read from an offset.
class TakeStored final : public RunVisitor {
 public:
  unsigned WantChromatogram(const ChromatogramHeader& /*header*/) override {
    return kWantTime | kWantIntensity | kWantQuantity;
  }
  Verdict TakeChromatogram(ChromatogramRecord& record) override {
    if (auto fault = StoredTrace(record, trace, scratch_)) return Verdict::Fail(*fault);
    return Verdict::Stop();
  }
  RunTrace trace;

 private:
  DecodeScratch scratch_;
};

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

// The stored chromatogram a choice takes, through the index: found (in
// `trace`), not in the index, or the index does not fit (the note says
// why).
enum class IndexLookup { Found, Absent, Misfit };

IndexLookup FindStored(const RunBytes& bytes, const DocumentHead& head, const RunIndex& index, StoredChoice& choice,
                       RunTrace& trace, std::string& error) {
  for (const IndexEntry& entry : index.chromatograms) {
    HeaderVisitor headers;
    const ReadResult header = ReadElementAt(*bytes.FromOffset(entry.offset), ElementKind::Chromatogram, entry.id,
                                            head, headers);
    if (!header.fits) {
      trace.notes.push_back(MisfitIndexNote(ChromatogramPlace(entry.id)));
      return IndexLookup::Misfit;
    }
    if (!header.error.empty()) {
      error = header.error;
      return IndexLookup::Found;
    }
    if (!choice.Offer(headers.chromatogram)) continue;
    TakeStored whole;
    const ReadResult read =
        ReadElementAt(*bytes.FromOffset(entry.offset), ElementKind::Chromatogram, entry.id, head, whole);
    error = read.error;
    if (read.error.empty()) trace = std::move(whole.trace);
    return IndexLookup::Found;
  }
  return IndexLookup::Absent;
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

}  // namespace

TraceResult ReadRunChromatogram(const RunBytes& bytes, const ChromatogramChoice& choice) {
  DocumentHead head;
  if (auto fault = ReadHead(bytes, head)) return Refuse(*fault);
  std::vector<std::string> notes;
  if (MayFollowIndex(bytes, head)) {
    auto index = ReadRunIndex(bytes);
    if (auto* reason = std::get_if<std::string>(&index)) {
      notes.push_back(UnreadIndexNote(*reason));
    } else {
      RunTrace found;
      std::string error;
      StoredChoice indexed(choice);
      const IndexLookup lookup = FindStored(bytes, head, std::get<RunIndex>(index), indexed, found, error);
      if (!error.empty()) return Refuse(error);
      if (lookup == IndexLookup::Found) {
        found.runId = head.runId;
        return found;
      }
      if (lookup == IndexLookup::Absent && indexed.StoredOnly()) return Refuse(indexed.Refusal());
      notes = std::move(found.notes);
    }
  }
  TraceVisitor visitor(ReduceFor(choice), choice);
  DocumentHead whole;
  const ReadResult read = ReadDocument(*bytes.FromStart(), ReadScope::Document, visitor, whole);
  if (!visitor.error().empty()) return Refuse(visitor.error());
  if (!read.error.empty()) return Refuse(read.error);
  if (!visitor.haveStored()) {
    if (visitor.choice().StoredOnly()) return Refuse(visitor.choice().Refusal());
    if (visitor.spectra() == 0) return Refuse(NoSpectraReason(choice, visitor.untimed()));
  }
  RunTrace trace = std::move(visitor.result());
  trace.runId = whole.runId;
  AddNotes(trace, notes, visitor.haveStored() ? UntimedSpectra() : visitor.untimed());
  return trace;
}

TraceResult ReadIonChromatogram(const RunBytes& bytes, double mz, double tolerance) {
  TraceVisitor visitor(Reduce::Window, ChromatogramChoice{});
  visitor.SetWindow(mz - tolerance, mz + tolerance);
  DocumentHead head;
  const ReadResult read = ReadDocument(*bytes.FromStart(), ReadScope::Document, visitor, head);
  if (!visitor.error().empty()) return Refuse(visitor.error());
  if (!read.error.empty()) return Refuse(read.error);
  if (visitor.spectra() == 0) {
    if (visitor.untimed().count() > 0) return Refuse("none of its MS1 spectra has a scan start time");
    return Refuse("it has no MS1 spectra");
  }
  RunTrace trace = std::move(visitor.result());
  trace.runId = head.runId;
  AddNotes(trace, {}, visitor.untimed());
  if (!visitor.windowMet()) {
    // A target the run does not reach is a chromatogram of zeros, so that a
    // macro walking a list of targets finds no peak in it and goes on.
    std::string note =
        "m/z " + FormatNumber(mz) + " \u00B1 " + FormatNumber(tolerance) + " lies outside every MS1 spectrum";
    if (visitor.lowestMz() <= visitor.highestMz()) {
      note += " (their m/z runs from " + FormatNumber(visitor.lowestMz()) + " to " + FormatNumber(visitor.highestMz()) +
              ")";
    }
    trace.notes.push_back(note + ": its chromatogram is all zeros");
  }
  return trace;
}

}  // namespace host::runs::mzml
