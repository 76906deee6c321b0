// The MS1 spectrum nearest a time: the spectra's headers are read through
// the index where it fits (only the headers, not their arrays), else the
// document in order; only the best spectrum so far keeps its arrays, still
// encoded, and only the one taken is decoded.
#include <cmath>
#include <limits>

#include "runs/mzml/reader/document_reader.hpp"
#include "runs/mzml/reader/record_arrays.hpp"
#include "runs/mzml/reader/run_index.hpp"
#include "runs/mzml/reader/run_queries.hpp"
#include "text/number_format.hpp"

namespace host::runs::mzml {
namespace {

using SpectrumResult = std::variant<RunSpectrum, std::string>;

SpectrumResult Refuse(std::string reason) { return SpectrumResult(std::in_place_index<1>, std::move(reason)); }

// Which MS1 spectrum lies nearest the time asked for, and the range of all.
class Nearest {
 public:
  explicit Nearest(double minutes) : minutes_(minutes) {}
  // Whether this spectrum is nearer than the best so far (the earlier wins a tie).
  bool Offer(double time) {
    first_ = std::min(first_, time);
    last_ = std::max(last_, time);
    ++count_;
    const double distance = std::fabs(time - minutes_);
    const bool better = count_ == 1 || distance < bestDistance_ || (distance == bestDistance_ && time < bestTime_);
    if (better) {
      bestDistance_ = distance;
      bestTime_ = time;
    }
    return better;
  }
  std::size_t count() const { return count_; }
  double first() const { return first_; }
  double last() const { return last_; }

 private:
  double minutes_;
  std::size_t count_ = 0;
  double first_ = std::numeric_limits<double>::infinity();
  double last_ = -std::numeric_limits<double>::infinity();
  double bestDistance_ = 0, bestTime_ = 0;
};

// Offers every MS1 spectrum it sees; keeps the arrays of the best so far.
class NearestVisitor final : public RunVisitor {
 public:
  explicit NearestVisitor(double minutes) : nearest_(minutes) {}

  unsigned WantSpectrum(const SpectrumHeader& header) override {
    if (!header.IsMs1()) return kWantNothing;
    if (auto fault = CheckScanTime(header)) {
      error_ = *fault;
      return kStopReading;
    }
    return nearest_.Offer(*header.scanStartMinutes) ? kWantMz | kWantIntensity : kWantNothing;
  }
  Verdict TakeSpectrum(SpectrumRecord& record) override {
    best_ = std::move(record);
    return Verdict::Go();
  }

  const std::string& error() const { return error_; }
  const Nearest& nearest() const { return nearest_; }
  SpectrumRecord& best() { return best_; }

 private:
  Nearest nearest_;
  std::string error_;
  SpectrumRecord best_;
};

// The spectra's headers through the index; false when it does not fit.
class IndexedSearch {
 public:
  IndexedSearch(const RunBytes& bytes, const DocumentHead& head, double minutes)
      : bytes_(bytes), head_(head), nearest_(minutes) {}

  // The entry of the nearest spectrum; null when the index does not fit
  // (note() says why) or a header is wrong (error()).
  const IndexEntry* Search(const RunIndex& index);
  const Nearest& nearest() const { return nearest_; }
  const std::string& note() const { return note_; }
  const std::string& error() const { return error_; }

 private:
  class Headers final : public RunVisitor {
   public:
    unsigned WantSpectrum(const SpectrumHeader& h) override {
      header = h;
      return kStopReading;
    }
    SpectrumHeader header;
  };

  const RunBytes& bytes_;
  const DocumentHead& head_;
  Nearest nearest_;
  std::string note_, error_;
};

const IndexEntry* IndexedSearch::Search(const RunIndex& index) {
  if (head_.spectrumCount && *head_.spectrumCount != index.spectra.size()) {
    note_ = "its index lists " + std::to_string(index.spectra.size()) + " spectra where the document has " +
            std::to_string(*head_.spectrumCount) + ", so it was read in order";
    return nullptr;
  }
  const IndexEntry* best = nullptr;
  ElementReader reader(head_);
  for (const IndexEntry& entry : index.spectra) {
    Headers headers;
    const ReadResult read = reader.Read(*bytes_.FromOffset(entry.offset), ElementKind::Spectrum, entry.id, headers);
    if (!read.fits) {
      note_ = MisfitIndexNote(SpectrumPlace(entry.id));
      return nullptr;
    }
    if (!read.error.empty()) {
      error_ = read.error;
      return nullptr;
    }
    if (!headers.header.IsMs1()) continue;
    if (auto fault = CheckScanTime(headers.header)) {
      error_ = *fault;
      return nullptr;
    }
    if (nearest_.Offer(*headers.header.scanStartMinutes)) best = &entry;
  }
  return best;
}

// Keeps the arrays of the one spectrum read from an offset.
class TakeOne final : public RunVisitor {
 public:
  unsigned WantSpectrum(const SpectrumHeader& /*header*/) override { return kWantMz | kWantIntensity; }
  Verdict TakeSpectrum(SpectrumRecord& record) override {
    taken = std::move(record);
    return Verdict::Stop();
  }
  SpectrumRecord taken;
};

std::optional<std::string> CheckInRun(const Nearest& nearest, double minutes) {
  if (nearest.count() == 0) return std::string("it has no MS1 spectra");
  if (minutes >= nearest.first() && minutes <= nearest.last()) return std::nullopt;
  return "rt " + FormatNumber(minutes) + " min lies outside the run: its MS1 spectra run from " +
         ShownNumber(nearest.first(), minutes) + " to " + ShownNumber(nearest.last(), minutes) + " min";
}

SpectrumResult Decoded(SpectrumRecord& record, const std::string& runId, std::string note) {
  RunSpectrum spectrum;
  const std::string place = SpectrumPlace(record.header.id);
  DecodeScratch scratch;
  const std::size_t length = record.header.defaultArrayLength;
  if (auto fault = DecodeKind(record.arrays, ArrayKind::Mz, length, place, spectrum.mz, scratch)) return Refuse(*fault);
  if (auto fault = DecodeKind(record.arrays, ArrayKind::Intensity, length, place, spectrum.intensities, scratch)) {
    return Refuse(*fault);
  }
  if (spectrum.mz.size() != spectrum.intensities.size()) {
    return Refuse(place + ": its m/z and intensity arrays differ in length");
  }
  spectrum.runId = runId;
  spectrum.spectrumId = record.header.id;
  spectrum.scanMinutes = *record.header.scanStartMinutes;
  spectrum.form = record.header.form;
  spectrum.indexNote = std::move(note);
  return spectrum;
}

// Through the index: the result, or nothing when the index does not fit
// or cannot be read (`note` says why).
std::optional<SpectrumResult> ThroughIndex(const RunBytes& bytes, const DocumentHead& head, double minutes,
                                           std::string& note) {
  auto index = ReadRunIndex(bytes);
  if (auto* reason = std::get_if<std::string>(&index)) {
    note = UnreadIndexNote(*reason);
    return std::nullopt;
  }
  IndexedSearch search(bytes, head, minutes);
  const IndexEntry* best = search.Search(std::get<RunIndex>(index));
  if (!search.error().empty()) return Refuse(search.error());
  if (!search.note().empty()) {
    note = search.note();
    return std::nullopt;
  }
  if (auto fault = CheckInRun(search.nearest(), minutes)) return Refuse(*fault);
  TakeOne one;
  const ReadResult read = ReadElementAt(*bytes.FromOffset(best->offset), ElementKind::Spectrum, best->id, head, one);
  if (!read.error.empty()) return Refuse(read.error);
  return Decoded(one.taken, head.runId, {});
}

}  // namespace

SpectrumResult ReadSpectrumNear(const RunBytes& bytes, double minutes) {
  DocumentHead head;
  if (auto fault = ReadHead(bytes, head)) return Refuse(*fault);
  std::string note;
  if (MayFollowIndex(bytes, head)) {
    if (auto result = ThroughIndex(bytes, head, minutes, note)) return std::move(*result);
  }
  NearestVisitor visitor(minutes);
  DocumentHead whole;
  const ReadResult read = ReadDocument(*bytes.FromStart(), ReadScope::Document, visitor, whole);
  if (!visitor.error().empty()) return Refuse(visitor.error());
  if (!read.error.empty()) return Refuse(read.error);
  if (auto fault = CheckInRun(visitor.nearest(), minutes)) return Refuse(*fault);
  return Decoded(visitor.best(), whole.runId, std::move(note));
}

}  // namespace host::runs::mzml
