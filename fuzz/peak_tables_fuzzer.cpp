// Any text read as a chromatogram, spectrum or trace table gives a data set
// that keeps the tables' promises, or a refusal with a line in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "runs/csv/peak_tables.hpp"

namespace {

int CountLines(std::string_view text) {
  int lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

void CheckError(const host::runs::csv::TableError& error, std::string_view text) {
  if (error.line < 0 || error.line > CountLines(text) || error.reason.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the table kind; the rest is the file.
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      auto r = host::runs::csv::ChromatogramFromCsv(text);
      if (auto* e = std::get_if<host::runs::csv::TableError>(&r)) {
        CheckError(*e, text);
      } else {
        const auto& peaks = std::get<host::DataSet>(r).peaks;
        if (peaks.size() > host::runs::kMostPeaks) std::abort();
        for (std::size_t i = 1; i < peaks.size(); ++i) {
          if (hostapi::PeakPosition(peaks[i]) < hostapi::PeakPosition(peaks[i - 1])) std::abort();
        }
      }
      break;
    }
    case 1: {
      auto r = host::runs::csv::SpectrumFromCsv(text);
      if (auto* e = std::get_if<host::runs::csv::TableError>(&r)) {
        CheckError(*e, text);
      } else {
        for (const auto& peak : std::get<host::DataSet>(r).peaks) {
          if (hostapi::PeakPosition(peak) < 0) std::abort();
        }
      }
      break;
    }
    default: {
      auto r = host::runs::csv::TraceFromCsv(text);
      if (auto* e = std::get_if<host::runs::csv::TableError>(&r)) {
        CheckError(*e, text);
      } else {
        const auto& trace = std::get<host::PlotTrace>(r);
        if (trace.times.size() != trace.intensities.size() || trace.times.empty()) std::abort();
      }
      break;
    }
  }
  return 0;
}
