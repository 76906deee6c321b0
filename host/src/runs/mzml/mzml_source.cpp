// mzML runs as a source of runs (runs/run_source.hpp): a document whose
// root element is mzML or indexedmzML, plain or gzip-compressed, read by
// the reader's module (reader_module.hpp) and made into data sets as every
// run is.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "runs/averaged_spectra.hpp"
#include "runs/chromatogram_choice.hpp"
#include "runs/data_sets.hpp"
#include "runs/mzml/reader_module_loader.hpp"
#include "runs/mzml/run_bytes.hpp"
#include "runs/run_source.hpp"
#include "runs/xml_root_element.hpp"

namespace host::runs {
namespace {

// "run.mzML: REASON", for a run that cannot be loaded.
std::string Named(const RunRequest& request, const std::string& reason) {
  return std::string(request.fileName) + ": " + reason;
}

// What the module reads of the file, or the refusal naming the file.
template <typename Read>
auto ReadRun(const RunRequest& request, Read read)
    -> decltype(read(std::declval<const mzml::ReaderModule&>(), std::declval<const mzml::RunBytes&>())) {
  using Result = decltype(read(std::declval<const mzml::ReaderModule&>(), std::declval<const mzml::RunBytes&>()));
  auto opened = mzml::RunBytes::OpenFile(request.path);
  if (auto* reason = std::get_if<std::string>(&opened)) return Result(std::in_place_index<1>, Named(request, *reason));
  std::string why;
  const mzml::ReaderModule* reader = mzml::Reader(why);
  if (reader == nullptr) return Result(std::in_place_index<1>, Named(request, why));
  Result got = read(*reader, *std::get<std::unique_ptr<mzml::RunBytes>>(opened));
  if (auto* reason = std::get_if<1>(&got)) *reason = Named(request, *reason);
  return got;
}

// A data set made of what the module read, or the refusal naming the file;
// the notes the data set carries (an index not followed) named so too.
template <typename Read, typename Make>
Loaded ReadAndMake(const RunRequest& request, Read read, Make make) {
  auto got = ReadRun(request, read);
  if (auto* reason = std::get_if<std::string>(&got)) return std::move(*reason);
  std::variant<LoadedSet, std::string> made = make(std::move(std::get<0>(got)));
  if (auto* reason = std::get_if<std::string>(&made)) return Named(request, *reason);
  LoadedSet& loaded = std::get<LoadedSet>(made);
  for (std::string& note : loaded.notes) note = Named(request, note);
  return std::move(loaded);
}

// The MS1 spectra of `range` as the module reads them; a refusal of the
// background's says it is the background's.
std::variant<RunSpectra, std::string> SpectraOf(const RunRequest& request, const TimeRange& range, bool background) {
  return ReadRun(request, [&](const mzml::ReaderModule& reader, const mzml::RunBytes& bytes) {
    auto read = reader.readSpectraBetween(bytes, range);
    if (auto* reason = std::get_if<std::string>(&read); reason != nullptr && background) {
      *reason = "the background: " + *reason;
    }
    return read;
  });
}

// The mean spectrum of `range`, less that of `background` where given.
Loaded Averaged(const RunRequest& request, const TimeRange& range, const std::optional<TimeRange>& background) {
  auto signal = SpectraOf(request, range, false);
  if (auto* reason = std::get_if<std::string>(&signal)) return std::move(*reason);
  std::optional<RunSpectra> less;
  if (background) {
    auto read = SpectraOf(request, *background, true);
    if (auto* reason = std::get_if<std::string>(&read)) return std::move(*reason);
    less = std::move(std::get<RunSpectra>(read));
  }
  auto averaged = AverageRunSpectra(std::get<RunSpectra>(signal), range, less ? &*less : nullptr);
  if (auto* reason = std::get_if<std::string>(&averaged)) return Named(request, *reason);
  std::variant<LoadedSet, std::string> made =
      SpectrumFromRun(std::move(std::get<RunSpectrum>(averaged)), request.fileName);
  if (auto* reason = std::get_if<std::string>(&made)) return Named(request, *reason);
  LoadedSet& loaded = std::get<LoadedSet>(made);
  for (std::string& note : loaded.notes) note = Named(request, note);
  return std::move(loaded);
}

class MzmlSource final : public RunSource {
 public:
  FileClaim Claim(const FileHead& head) const override {
    // What gzip data holds is read by the module alone, which links zlib.
    const bool gzip = head.bytes.size() >= 2 && static_cast<unsigned char>(head.bytes[0]) == 0x1F &&
                      static_cast<unsigned char>(head.bytes[1]) == 0x8B;
    if (gzip) return FileClaim::MayBeMine;
    if (!LooksLikeXml(head.bytes)) return FileClaim::NotMine;
    const std::optional<std::string_view> root = XmlRootElement(head.bytes);
    // Other XML is read as a run too: the reader says why it is none.
    return root == "mzML" || root == "indexedmzML" ? FileClaim::Mine : FileClaim::MayBeMine;
  }

  bool Answers(RunQuery /*query*/) const override { return true; }

  Loaded Chromatogram(const RunRequest& request, const ChromatogramAsk& ask) const override {
    auto choice = ParseChromatogramChoice(ask.which, ask.nanometres, ask.bandwidth);
    if (auto* refusal = std::get_if<std::string>(&choice)) return std::move(*refusal);
    return ReadAndMake(
        request,
        [&](const mzml::ReaderModule& reader, const mzml::RunBytes& bytes) {
          return reader.readRunChromatogram(bytes, std::get<ChromatogramChoice>(choice));
        },
        [&](RunTrace trace) { return ChromatogramFromRun(std::move(trace), request.fileName, request.integration); });
  }

  Loaded IonChromatogram(const RunRequest& request, double mz, double tolerance) const override {
    return ReadAndMake(
        request,
        [&](const mzml::ReaderModule& reader, const mzml::RunBytes& bytes) {
          return reader.readIonChromatogram(bytes, mz, tolerance);
        },
        [&](RunTrace trace) { return ChromatogramFromRun(std::move(trace), request.fileName, request.integration); });
  }

  Loaded Spectrum(const RunRequest& request, const SpectrumAsk& ask) const override {
    if (!ask.given()) {
      const std::string name(request.fileName);
      return name + ": a spectrum of a run is taken at a retention time: " + std::string(request.command) + " " +
             std::string(request.variable) + ", \"" + name + "\", rt";
    }
    if (ask.at) {
      return ReadAndMake(
          request,
          [&](const mzml::ReaderModule& reader, const mzml::RunBytes& bytes) {
            return reader.readSpectrumNear(bytes, *ask.at);
          },
          [&](RunSpectrum spectrum) { return SpectrumFromRun(std::move(spectrum), request.fileName); });
    }
    return Averaged(request, *ask.range, ask.background);
  }

  std::variant<RunSummary, std::string> Summary(const RunRequest& request) const override {
    auto got = ReadRun(request, [](const mzml::ReaderModule& reader, const mzml::RunBytes& bytes) {
      return reader.readRunSummary(bytes);
    });
    if (auto* summary = std::get_if<RunSummary>(&got)) {
      for (std::string& note : summary->notes) note = Named(request, note);
    }
    return got;
  }
};

}  // namespace

const RunSource& MzmlRuns() {
  static const MzmlSource source;
  return source;
}

}  // namespace host::runs
