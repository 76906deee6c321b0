// Extracted-ion chromatograms, any number of them in one read of the run:
// each MS1 spectrum's m/z and intensity arrays are decoded once, and each
// window takes its sum of them, so twenty chromatograms cost one read and
// twenty sums a spectrum. Memory: one spectrum's arrays, and the traces.
#include <algorithm>
#include <cmath>
#include <limits>

#include "runs/mzml/reader/document_reader.hpp"
#include "runs/mzml/reader/record_arrays.hpp"
#include "runs/mzml/reader/run_queries.hpp"
#include "runs/mzml/reader/spectrum_times.hpp"
#include "text/number_format.hpp"

namespace host::runs::mzml {
namespace {

using TracesResult = std::variant<std::vector<RunTrace>, std::string>;

TracesResult Refuse(std::string reason) { return TracesResult(std::in_place_index<1>, std::move(reason)); }

// The intensities from `first` to `last`, summed in order. Out of line: the
// loop keeps its sum in a register (inlined into the visitor it did not).
[[gnu::noinline]] double SumOf(const double* first, const double* last) {
  double sum = 0;
  for (; first != last; ++first) sum += *first;
  return sum;
}

// The sum of the intensities whose m/z lies within [low, high], of arrays
// not in ascending m/z.
[[gnu::noinline]] double SumWithin(const std::vector<double>& mz, const std::vector<double>& values, double low,
                                   double high) {
  double sum = 0;
  for (std::size_t i = 0; i < mz.size(); ++i) {
    if (mz[i] >= low && mz[i] <= high) sum += values[i];
  }
  return sum;
}

struct Window {
  double low = 0, high = 0;
  bool met = false;  // some spectrum's m/z range meets it
};

class IonVisitor final : public RunVisitor {
 public:
  explicit IonVisitor(std::span<const IonWindow> windows) : traces_(windows.size()) {
    for (const IonWindow& w : windows) windows_.push_back({w.mz - w.tolerance, w.mz + w.tolerance, false});
  }

  unsigned WantSpectrum(const SpectrumHeader& header) override {
    if (!header.IsMs1()) return kWantNothing;
    if (!Placed(header, untimed_, error_)) return error_.empty() ? kWantNothing : kStopReading;
    return kWantMz | kWantIntensity;
  }
  Verdict TakeSpectrum(SpectrumRecord& record) override;

  const std::string& error() const { return error_; }
  const UntimedSpectra& untimed() const { return untimed_; }
  std::size_t spectra() const { return spectra_; }
  std::vector<RunTrace>& traces() { return traces_; }
  const std::vector<Window>& windows() const { return windows_; }
  double lowestMz() const { return lowestMz_; }
  double highestMz() const { return highestMz_; }

 private:
  std::vector<Window> windows_;
  std::vector<RunTrace> traces_;
  std::string error_;
  UntimedSpectra untimed_;
  std::size_t spectra_ = 0;
  std::size_t points_ = 0;  // of all the traces
  double lowestMz_ = std::numeric_limits<double>::infinity();
  double highestMz_ = -std::numeric_limits<double>::infinity();
  std::vector<double> mz_, values_;
  DecodeScratch scratch_;
};

Verdict IonVisitor::TakeSpectrum(SpectrumRecord& record) {
  const SpectrumHeader& header = record.header;
  const std::string place = SpectrumPlace(header.id);
  if (auto fault = DecodeWithIntensities(record, ArrayKind::Mz, mz_, values_, scratch_)) return Verdict::Fail(*fault);
  points_ += traces_.size();
  if (points_ > kMostIonTracePoints) {
    return Verdict::Fail("the chromatograms would hold more than " + std::to_string(kMostIonTracePoints) +
                         " points together");
  }
  ++spectra_;
  // Spectra hold their m/z in ascending order: each window is then found
  // by two binary searches. Those that do not are summed point by point.
  const bool ascending = std::is_sorted(mz_.begin(), mz_.end());
  double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
  if (!mz_.empty()) {
    if (ascending) {
      lowest = mz_.front();
      highest = mz_.back();
    } else {
      const auto [low, high] = std::minmax_element(mz_.begin(), mz_.end());
      lowest = *low;
      highest = *high;
    }
  }
  lowestMz_ = std::min(lowestMz_, lowest);
  highestMz_ = std::max(highestMz_, highest);
  for (std::size_t w = 0; w < windows_.size(); ++w) {
    Window& window = windows_[w];
    window.met = window.met || (!mz_.empty() && lowest <= window.high && highest >= window.low);
    double sum = 0;
    if (ascending) {
      const auto first = std::lower_bound(mz_.begin(), mz_.end(), window.low);
      const auto last = std::upper_bound(first, mz_.end(), window.high);
      sum = SumOf(values_.data() + (first - mz_.begin()), values_.data() + (last - mz_.begin()));
    } else {
      sum = SumWithin(mz_, values_, window.low, window.high);
    }
    // Each intensity is finite, but their sum may pass the largest number.
    if (!std::isfinite(sum)) return Verdict::Fail(place + ": its intensities sum past the largest number (1.8e308)");
    RunTrace& trace = traces_[w];
    if (auto fault = AppendPoint(trace.minutes, trace.intensities, *header.scanStartMinutes, sum, place)) {
      return Verdict::Fail(*fault);
    }
  }
  return Verdict::Go();
}

}  // namespace

std::variant<std::vector<RunTrace>, std::string> ReadIonChromatograms(const RunBytes& bytes,
                                                                      std::span<const IonWindow> windows) {
  IonVisitor visitor(windows);
  DocumentHead head;
  const ReadResult read = ReadDocument(*bytes.FromStart(), ReadScope::Document, visitor, head);
  if (!visitor.error().empty()) return Refuse(visitor.error());
  if (!read.error.empty()) return Refuse(read.error);
  if (visitor.spectra() == 0) return Refuse(NoPlacedMs1(visitor.untimed()));
  std::vector<RunTrace> traces = std::move(visitor.traces());
  const std::string untimed = visitor.untimed().Note();
  for (std::size_t w = 0; w < traces.size(); ++w) {
    RunTrace& trace = traces[w];
    trace.runId = head.runId;
    if (!untimed.empty()) trace.notes.push_back(untimed);
    if (visitor.windows()[w].met) continue;
    // A target the run does not reach is a chromatogram of zeros, so that a
    // macro walking a list of targets finds no peak in it and goes on.
    const double mz = windows[w].mz, tolerance = windows[w].tolerance;
    std::string note =
        "m/z " + FormatNumber(mz) + " \u00B1 " + FormatNumber(tolerance) + " lies outside every MS1 spectrum";
    if (visitor.lowestMz() <= visitor.highestMz()) {
      note += " (their m/z runs from " + ShownNumber(visitor.lowestMz(), mz + tolerance) + " to " +
              ShownNumber(visitor.highestMz(), mz - tolerance) + ")";
    }
    trace.notes.push_back(note + ": its chromatogram is all zeros");
  }
  return traces;
}

std::variant<RunTrace, std::string> ReadIonChromatogram(const RunBytes& bytes, double mz, double tolerance) {
  const IonWindow window{mz, tolerance};
  auto read = ReadIonChromatograms(bytes, std::span(&window, 1));
  if (auto* reason = std::get_if<std::string>(&read)) return std::move(*reason);
  return std::move(std::get<std::vector<RunTrace>>(read).front());
}

}  // namespace host::runs::mzml
