// The MS1 spectra of a time range, for an averaged spectrum: found among
// the run's catalog (run_catalog.hpp), then each read alone and decoded;
// the run's other spectra are not read.
#include <algorithm>
#include <limits>

#include "runs/mzml/reader/record_arrays.hpp"
#include "runs/mzml/reader/run_catalog.hpp"
#include "runs/mzml/reader/run_queries.hpp"
#include "runs/mzml/reader/spectrum_times.hpp"
#include "text/number_format.hpp"

namespace host::runs::mzml {

// Both ends of the range are included. With MS1 spectra at 0.5, 1.0 and 1.5 min, a range of 1.0 to
// 1.5 takes the last two, and 2 to 3 is refused with the run's span, 0.5 to 1.5.
std::variant<RunSpectra, std::string> ReadSpectraBetween(const RunBytes& bytes, TimeRange range, CatalogSlot* slot) {
  using Result = std::variant<RunSpectra, std::string>;
  auto got = CatalogOf(bytes, slot, CatalogNeed::Spectra);
  if (auto* fault = std::get_if<std::string>(&got)) return Result(std::in_place_index<1>, *fault);
  // The reference lives as long as `got`, which shares ownership of the catalog.
  const RunCatalog& catalog = *std::get<std::shared_ptr<RunCatalog>>(got);
  std::vector<std::size_t> within;
  std::size_t timed = 0;
  // Infinities let the first timed spectrum set both ends.
  double first = std::numeric_limits<double>::infinity(), last = -first;
  for (std::size_t i = 0; i < catalog.spectra.size(); ++i) {
    const CatalogSpectrum& s = catalog.spectra[i];
    if (!s.ms1 || !s.timed) continue;
    ++timed;
    first = std::min(first, s.minutes);
    last = std::max(last, s.minutes);
    if (s.minutes >= range.from && s.minutes <= range.to) within.push_back(i);
  }
  // A run with no timed MS1 spectrum has no span to report, so it gets its own reason.
  if (within.empty()) {
    if (timed == 0) return Result(std::in_place_index<1>, NoPlacedMs1(catalog.untimedMs1));
    return Result(std::in_place_index<1>, "no MS1 spectrum lies from " + FormatNumber(range.from) + " to " +
                                              FormatNumber(range.to) + " min: its MS1 spectra run from " +
                                              FormatNumber(first) + " to " + FormatNumber(last) + " min");
  }
  RunSpectra spectra;
  spectra.runId = catalog.head.runId;
  // Called for the spectra in `within`; a decoding fault ends the read, and the spectra decoded so
  // far are dropped with the refusal.
  const auto take = [&](SpectrumRecord& record) {
    auto decoded = DecodeSpectrum(record);
    if (auto* fault = std::get_if<std::string>(&decoded)) return Verdict::Fail(*fault);
    spectra.spectra.push_back(std::move(std::get<RunSpectrum>(decoded)));
    spectra.spectra.back().runId = catalog.head.runId;
    return Verdict::Go();
  };
  // Positions were gathered in ascending order, which keeps the catalog's order.
  if (auto fault = ReadCatalogSpectra(bytes, catalog, within, kWantMz | kWantIntensity, take)) {
    return Result(std::in_place_index<1>, *fault);
  }
  spectra.notes = CatalogNotes(catalog);
  return spectra;
}

}  // namespace host::runs::mzml
