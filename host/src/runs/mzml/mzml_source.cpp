// mzML runs as a source of runs (runs/run_source.hpp): a document whose
// root element is mzML or indexedmzML, plain or gzip-compressed, read by
// the reader's module (reader_module.hpp) and made into data sets as every
// run is. The run's catalog, which the module reads once for a file, is kept
// in the host's memory of the macro's runs against the file's identity, and
// each note about a file is told once.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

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

// The file a request reads, opened, with the module that reads it and the
// slot where the run's catalog is kept.
class OpenedRun {
 public:
  // The run, or the refusal naming the file.
  static std::variant<OpenedRun, std::string> Open(const RunRequest& request) {
    auto opened = mzml::RunBytes::OpenFile(request.path);
    if (auto* reason = std::get_if<std::string>(&opened)) return Named(request, *reason);
    std::string why;
    const mzml::ReaderModule* reader = mzml::Reader(why);
    if (reader == nullptr) return Named(request, why);
    return OpenedRun(request, std::move(std::get<std::unique_ptr<mzml::RunBytes>>(opened)), *reader);
  }

  const mzml::ReaderModule& reader() const { return reader_; }
  const mzml::RunBytes& bytes() const { return *bytes_; }
  // Where the run's catalog is kept between commands; null when nothing is.
  mzml::CatalogSlot* slot() const {
    if (request_->memory == nullptr || !bytes_->identity()) return nullptr;
    return &request_->memory->Slot("mzML", *bytes_->identity());
  }
  // The notes the macro has not been told of this file yet, each naming it.
  std::vector<std::string> Untold(const std::vector<std::string>& notes) const {
    std::vector<std::string> untold;
    for (const std::string& note : notes) {
      const bool told =
          request_->memory != nullptr && bytes_->identity() && !request_->memory->FirstTold(*bytes_->identity(), note);
      if (!told) untold.push_back(Named(*request_, note));
    }
    return untold;
  }
  // A refusal of what the module read, naming the file.
  template <typename Result>
  Result NamingTheFile(Result result) const {
    if (auto* reason = std::get_if<std::string>(&result)) *reason = Named(*request_, *reason);
    return result;
  }

 private:
  OpenedRun(const RunRequest& request, std::unique_ptr<mzml::RunBytes> bytes, const mzml::ReaderModule& reader)
      : request_(&request), bytes_(std::move(bytes)), reader_(reader) {}
  const RunRequest* request_;
  std::unique_ptr<mzml::RunBytes> bytes_;
  const mzml::ReaderModule& reader_;
};

// A data set made by `make` of what `read` reads of the run, or the
// refusal naming the file; its notes those not yet told.
template <typename Read, typename Make>
Loaded ReadAndMake(const RunRequest& request, Read read, Make make) {
  auto opened = OpenedRun::Open(request);
  if (auto* reason = std::get_if<std::string>(&opened)) return std::move(*reason);
  const OpenedRun& run = std::get<OpenedRun>(opened);
  auto got = run.NamingTheFile(read(run));
  if (auto* reason = std::get_if<std::string>(&got)) return std::move(*reason);
  std::variant<LoadedSet, std::string> made = make(std::move(std::get<0>(got)));
  if (auto* reason = std::get_if<std::string>(&made)) return Named(request, *reason);
  LoadedSet& loaded = std::get<LoadedSet>(made);
  loaded.notes = run.Untold(loaded.notes);
  return std::move(loaded);
}

// The mean spectrum of `range`, less that of `background` where given, or
// why there is none.
std::variant<RunSpectrum, std::string> ReadAveraged(const OpenedRun& run, const TimeRange& range,
                                                    const std::optional<TimeRange>& background) {
  using Result = std::variant<RunSpectrum, std::string>;
  auto signal = run.reader().readSpectraBetween(run.bytes(), range, run.slot());
  if (auto* reason = std::get_if<std::string>(&signal)) return Result(std::in_place_index<1>, std::move(*reason));
  std::optional<RunSpectra> less;
  if (background) {
    auto read = run.reader().readSpectraBetween(run.bytes(), *background, run.slot());
    if (auto* reason = std::get_if<std::string>(&read))
      return Result(std::in_place_index<1>, "the background: " + *reason);
    less = std::move(std::get<RunSpectra>(read));
  }
  return AverageRunSpectra(std::get<RunSpectra>(signal), range, less ? &*less : nullptr);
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
        [&](const OpenedRun& run) {
          return run.reader().readRunChromatogram(run.bytes(), std::get<ChromatogramChoice>(choice), run.slot());
        },
        [&](RunTrace trace) { return ChromatogramFromRun(std::move(trace), request.fileName, request.integration); });
  }

  std::variant<std::vector<LoadedSet>, std::string> IonChromatograms(
      const RunRequest& request, std::span<const IonWindow> windows) const override {
    using Result = std::variant<std::vector<LoadedSet>, std::string>;
    auto opened = OpenedRun::Open(request);
    if (auto* reason = std::get_if<std::string>(&opened)) return std::move(*reason);
    const OpenedRun& run = std::get<OpenedRun>(opened);
    auto read = run.NamingTheFile(run.reader().readIonChromatograms(run.bytes(), windows));
    if (auto* reason = std::get_if<std::string>(&read)) return std::move(*reason);
    std::vector<LoadedSet> sets;
    for (RunTrace& trace : std::get<std::vector<RunTrace>>(read)) {
      auto made = ChromatogramFromRun(std::move(trace), request.fileName, request.integration);
      if (auto* reason = std::get_if<std::string>(&made))
        return Result(std::in_place_index<1>, Named(request, *reason));
      sets.push_back(std::move(std::get<LoadedSet>(made)));
      sets.back().notes = run.Untold(sets.back().notes);
    }
    return sets;
  }

  Loaded Spectrum(const RunRequest& request, const SpectrumAsk& ask) const override {
    if (!ask.given()) {
      const std::string name(request.fileName);
      return name + ": a spectrum of a run is taken at a retention time: " + std::string(request.command) + " " +
             std::string(request.variable) + ", \"" + name + "\", rt";
    }
    const auto make = [&](RunSpectrum spectrum) { return SpectrumFromRun(std::move(spectrum), request.fileName); };
    if (!ask.at) {
      return ReadAndMake(
          request, [&](const OpenedRun& run) { return ReadAveraged(run, *ask.range, ask.background); }, make);
    }
    return ReadAndMake(
        request, [&](const OpenedRun& run) { return run.reader().readSpectrumNear(run.bytes(), *ask.at, run.slot()); },
        make);
  }

  std::variant<RunSummary, std::string> Summary(const RunRequest& request) const override {
    auto opened = OpenedRun::Open(request);
    if (auto* reason = std::get_if<std::string>(&opened)) return std::move(*reason);
    const OpenedRun& run = std::get<OpenedRun>(opened);
    auto got = run.NamingTheFile(run.reader().readRunSummary(run.bytes()));
    if (auto* summary = std::get_if<RunSummary>(&got)) summary->notes = run.Untold(summary->notes);
    return got;
  }
};

}  // namespace

const RunSource& MzmlRuns() {
  static const MzmlSource source;
  return source;
}

}  // namespace host::runs
