// The MS1 spectrum nearest a time: found among the run's catalog
// (run_catalog.hpp), which holds every spectrum's time and level, read
// once for the file; then that spectrum alone is read and decoded.
#include <cmath>
#include <limits>

#include "runs/mzml/reader/record_arrays.hpp"
#include "runs/mzml/reader/run_catalog.hpp"
#include "runs/mzml/reader/run_queries.hpp"
#include "runs/mzml/reader/spectrum_times.hpp"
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

std::optional<std::string> CheckInRun(const Nearest& nearest, const UntimedSpectra& untimed, double minutes) {
  if (nearest.count() == 0) return NoPlacedMs1(untimed);
  if (minutes >= nearest.first() && minutes <= nearest.last()) return std::nullopt;
  return "rt " + FormatNumber(minutes) + " min lies outside the run: its MS1 spectra run from " +
         ShownNumber(nearest.first(), minutes) + " to " + ShownNumber(nearest.last(), minutes) + " min";
}

}  // namespace

std::vector<std::string> CatalogNotes(const RunCatalog& catalog) {
  std::vector<std::string> notes = catalog.notes;
  if (std::string untimed = catalog.untimedMs1.Note(); !untimed.empty()) notes.push_back(std::move(untimed));
  return notes;
}

SpectrumResult ReadSpectrumNear(const RunBytes& bytes, double minutes, CatalogSlot* slot) {
  auto got = CatalogOf(bytes, slot, CatalogNeed::Spectra);
  if (auto* fault = std::get_if<std::string>(&got)) return Refuse(*fault);
  const RunCatalog& catalog = *std::get<std::shared_ptr<RunCatalog>>(got);
  Nearest nearest(minutes);
  std::size_t best = 0;
  for (std::size_t i = 0; i < catalog.spectra.size(); ++i) {
    const CatalogSpectrum& s = catalog.spectra[i];
    if (s.ms1 && s.timed && nearest.Offer(s.minutes)) best = i;
  }
  if (auto fault = CheckInRun(nearest, catalog.untimedMs1, minutes)) return Refuse(*fault);
  SpectrumResult result = Refuse("");
  const auto take = [&](SpectrumRecord& record) {
    result = DecodeSpectrum(record);
    return Verdict::Stop();
  };
  if (auto fault = ReadCatalogSpectra(bytes, catalog, {best}, kWantMz | kWantIntensity, take)) return Refuse(*fault);
  if (auto* spectrum = std::get_if<RunSpectrum>(&result)) {
    spectrum->runId = catalog.head.runId;
    spectrum->notes = CatalogNotes(catalog);
  }
  return result;
}

}  // namespace host::runs::mzml
