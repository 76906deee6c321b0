// The MS1 spectra of a time range, for an averaged spectrum: the document
// read in order, each spectrum of the range decoded as it is met, the
// others passed over without their arrays.
#include <algorithm>
#include <limits>

#include "runs/mzml/reader/document_reader.hpp"
#include "runs/mzml/reader/record_arrays.hpp"
#include "runs/mzml/reader/run_queries.hpp"
#include "runs/mzml/reader/spectrum_times.hpp"
#include "text/number_format.hpp"

namespace host::runs::mzml {
namespace {

class RangeVisitor final : public RunVisitor {
 public:
  explicit RangeVisitor(TimeRange range) : range_(range) {}

  unsigned WantSpectrum(const SpectrumHeader& header) override {
    if (!header.IsMs1()) return kWantNothing;
    if (auto fault = ScanTimeFault(header)) {
      error_ = *fault;
      return kStopReading;
    }
    if (LacksScanTime(header)) {
      untimed_.Count(header);
      return kWantNothing;
    }
    const double t = *header.scanStartMinutes;
    first_ = std::min(first_, t);
    last_ = std::max(last_, t);
    ++timed_;
    return t >= range_.from && t <= range_.to ? kWantMz | kWantIntensity : kWantNothing;
  }
  Verdict TakeSpectrum(SpectrumRecord& record) override {
    auto decoded = DecodeSpectrum(record);
    if (auto* fault = std::get_if<std::string>(&decoded)) return Verdict::Fail(*fault);
    spectra_.push_back(std::move(std::get<RunSpectrum>(decoded)));
    return Verdict::Go();
  }

  const std::string& error() const { return error_; }
  std::vector<RunSpectrum>& spectra() { return spectra_; }
  const UntimedSpectra& untimed() const { return untimed_; }
  // Why the range holds no spectrum.
  std::string Empty() const {
    if (timed_ == 0) {
      return untimed_.count() > 0 ? "none of its MS1 spectra has a scan start time" : "it has no MS1 spectra";
    }
    return "no MS1 spectrum lies from " + FormatNumber(range_.from) + " to " + FormatNumber(range_.to) +
           " min: its MS1 spectra run from " + FormatNumber(first_) + " to " + FormatNumber(last_) + " min";
  }

 private:
  TimeRange range_;
  std::string error_;
  UntimedSpectra untimed_;
  std::vector<RunSpectrum> spectra_;
  std::size_t timed_ = 0;
  double first_ = std::numeric_limits<double>::infinity();
  double last_ = -std::numeric_limits<double>::infinity();
};

}  // namespace

std::variant<RunSpectra, std::string> ReadSpectraBetween(const RunBytes& bytes, TimeRange range) {
  using Result = std::variant<RunSpectra, std::string>;
  RangeVisitor visitor(range);
  DocumentHead head;
  const ReadResult read = ReadDocument(*bytes.FromStart(), ReadScope::Document, visitor, head);
  if (!visitor.error().empty()) return Result(std::in_place_index<1>, visitor.error());
  if (!read.error.empty()) return Result(std::in_place_index<1>, read.error);
  if (visitor.spectra().empty()) return Result(std::in_place_index<1>, visitor.Empty());
  RunSpectra spectra;
  spectra.runId = head.runId;
  spectra.spectra = std::move(visitor.spectra());
  for (RunSpectrum& s : spectra.spectra) s.runId = head.runId;
  if (std::string note = visitor.untimed().Note(); !note.empty()) spectra.notes.push_back(std::move(note));
  return spectra;
}

}  // namespace host::runs::mzml
