// Any bytes read as an mzML run give a chromatogram, a spectrum or a
// refusal with a reason; what is given keeps the reader's promises (finite
// times in order, one finite intensity per time, one per m/z), integrating
// the chromatogram gives peaks inside it, and centroiding the spectrum peaks
// above 0. A refusal for want of memory is a fault too: no input of a
// fuzzer's size needs that much, so it is a length taken on trust. The
// first byte chooses what is asked.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "integration/chromatogram_integration.hpp"
#include "runs/mzml/reader/run_index.hpp"
#include "runs/mzml/reader/run_queries.hpp"
#include "spectra/profile_centroids.hpp"

namespace {

namespace mzml = host::runs::mzml;
namespace runs = host::runs;
namespace integration = host::integration;

void Check(bool ok) {
  if (!ok) std::abort();
}

// The reader's own reports of memory running out: the whole reason, or its
// end (the file's names and ids stand only before it).
void CheckRefusal(const std::string& reason) {
  Check(!reason.empty());
  constexpr std::string_view kUnpacked = "cannot be unpacked: not enough memory";
  Check(reason != "not enough memory to read it");
  Check(!std::string_view(reason).ends_with(kUnpacked));
}

void CheckNote(const std::string& note) { Check(note != mzml::UnreadIndexNote("not enough memory to read it")); }

void CheckFinite(const std::vector<double>& values) {
  for (const double v : values) Check(std::isfinite(v));
}

void CheckTrace(const std::variant<runs::RunTrace, std::string>& result) {
  if (const auto* reason = std::get_if<std::string>(&result)) return CheckRefusal(*reason);
  const runs::RunTrace& trace = std::get<runs::RunTrace>(result);
  Check(trace.minutes.size() == trace.intensities.size());
  CheckNote(trace.indexNote);
  CheckFinite(trace.minutes);
  CheckFinite(trace.intensities);
  for (std::size_t i = 1; i < trace.minutes.size(); ++i) Check(trace.minutes[i] >= trace.minutes[i - 1]);
  const auto integrated = integration::IntegrateChromatogram(trace.minutes, trace.intensities, {});
  for (const auto& peak : integrated.peaks) {
    Check(peak.first < peak.last && peak.last < trace.minutes.size());
    Check(peak.apexMinutes >= trace.minutes[peak.first] && peak.apexMinutes <= trace.minutes[peak.last]);
  }
}

void CheckSpectrum(const std::variant<runs::RunSpectrum, std::string>& result) {
  if (const auto* reason = std::get_if<std::string>(&result)) return CheckRefusal(*reason);
  const runs::RunSpectrum& spectrum = std::get<runs::RunSpectrum>(result);
  Check(spectrum.mz.size() == spectrum.intensities.size());
  CheckNote(spectrum.indexNote);
  CheckFinite(spectrum.mz);
  CheckFinite(spectrum.intensities);
  Check(std::isfinite(spectrum.scanMinutes));
  for (const auto& c : host::spectra::CentroidProfile(spectrum.mz, spectrum.intensities)) Check(c.abundance > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto bytes = mzml::RunBytes::FromMemory(file);
  switch (data[0] % 4) {
    case 0: CheckTrace(mzml::ReadRunChromatogram(*bytes, runs::TraceKind::TotalIon)); break;
    case 1: CheckTrace(mzml::ReadRunChromatogram(*bytes, runs::TraceKind::BasePeak)); break;
    case 2: CheckTrace(mzml::ReadIonChromatogram(*bytes, 250.5, 0.5)); break;
    default: CheckSpectrum(mzml::ReadSpectrumNear(*bytes, 2.0)); break;
  }
  return 0;
}
