/*
 * Sorts spectrum headers by scan start time into those a read takes, those it counts and skips,
 * and those whose fault ends it, and words the messages for the last two.
 */
#include "runs/mzml/reader/spectrum_times.hpp"

#include "runs/run_model.hpp"

namespace host::runs::mzml {

std::optional<std::string> ScanTimeFault(const SpectrumHeader& header) {
  const std::string place = SpectrumPlace(header.id);
  if (!header.scanTimeFault.empty()) return place + ": " + header.scanTimeFault;
  // Zero passes: a run may start at 0 minutes.
  if (header.scanStartMinutes && *header.scanStartMinutes < 0) return place + ": its scan start time is negative";
  return std::nullopt;
}

bool Placed(const SpectrumHeader& header, UntimedSpectra& untimed, std::string& fault) {
  if (auto wrong = ScanTimeFault(header)) {
    fault = std::move(*wrong);
    return false;
  }
  // Reached only without a fault, so `fault` stays untouched here, which tells a skipped spectrum
  // from a faulty one although both return false.
  if (LacksScanTime(header)) {
    untimed.Count(header);
    return false;
  }
  return true;
}

std::string NoPlacedMs1(const UntimedSpectra& untimedMs1) {
  return untimedMs1.count() > 0 ? "none of its MS1 spectra has a scan start time" : "it has no MS1 spectra";
}

std::string UntimedSpectra::Note() const {
  if (count_ == 0) return {};
  if (count_ == 1) return SpectrumPlace(first_) + " has no scan start time and was passed over";
  return std::to_string(count_) +
         " spectra have no scan start time and were passed over (the first: " + SpectrumPlace(first_) + ")";
}

}  // namespace host::runs::mzml
