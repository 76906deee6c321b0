#pragma once
// A source of runs: one file format the host reads (an mzML run, a CSV peak
// table), behind one interface, so that a command asks a file for a
// chromatogram or a spectrum without knowing its format. Each source says
// from a file's first bytes whether the file is one of its own
// (run_sources.hpp picks the source by what they say) and answers the
// queries its format holds, with data sets made as every source makes them
// (data_sets.hpp). A new format is a folder beside mzml/ and csv/ with one
// class of this kind, and one line in run_sources.inc.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "integration/chromatogram_integration.hpp"
#include "runs/data_sets.hpp"
#include "runs/run_memory.hpp"

namespace host::runs {

// What a command asks of a file.
enum class RunQuery {
  Chromatogram,     // LOADCGRAM
  IonChromatogram,  // LOADXIC
  Spectrum,         // LOADMS
  Summary,          // quillet-host info
};

// How sure a source is, from a file's first bytes, that the file is one of
// its own.
enum class FileClaim {
  NotMine,
  // Of its format's family (XML or gzip data for a run; any text for a
  // table): read as its own when no source is sure of the file.
  MayBeMine,
  // Its own beyond doubt (a document whose root element is its format's).
  Mine,
};

// The first bytes of a file (all of it, when it is shorter).
struct FileHead {
  static constexpr std::size_t kBytes = 4096;
  std::string bytes;
};

// A file a command reads, and what it is read with.
struct RunRequest {
  // The call, as a refusal that shows it names it: "LOADMS", "s".
  std::string_view command;
  std::string_view variable;
  // The file as the macro named it (refusals name it so), and where it is.
  std::string_view fileName;
  std::filesystem::path path;
  // Where another file the macro names is (a table's trace).
  std::function<std::filesystem::path(std::string_view)> resolve;
  // How a chromatogram made from a run is integrated.
  integration::IntegrationSettings integration;
  // What the host keeps of the runs read while the macro runs; null when
  // nothing is kept from one read to the next.
  RunMemory* memory = nullptr;
};

// What LOADCGRAM asks of a file: its third argument (`which`), and for a
// run's UV trace a wavelength and a bandwidth.
struct ChromatogramAsk {
  std::optional<std::string_view> which;
  std::optional<double> nanometres;
  std::optional<double> bandwidth;
};

// What LOADMS asks of a run: the spectrum nearest a time; or the mean of
// the MS1 spectra of a time range, less the mean of those of a background
// range where one is given.
struct SpectrumAsk {
  std::optional<double> at;
  std::optional<TimeRange> range;
  std::optional<TimeRange> background;
  bool given() const { return at || range; }
};

// A data set, or why the file gives none. Both are whole: the refusal and
// the data set's note name the file.
using Loaded = std::variant<LoadedSet, std::string>;

class RunSource {
 public:
  virtual ~RunSource() = default;

  virtual FileClaim Claim(const FileHead& head) const = 0;
  // Whether its format holds what `query` asks for; a source is asked only
  // the queries it answers (the others refuse).
  virtual bool Answers(RunQuery query) const = 0;

  // The chromatogram the file holds. `which`, when given (LOADCGRAM's third
  // argument), picks it: for a run its kind ("TIC", "BPC", "UV") or a
  // stored one ("id=ID", "#N": runs/chromatogram_choice.hpp), for a table
  // the file of its trace.
  virtual Loaded Chromatogram(const RunRequest& request, const ChromatogramAsk& ask) const;
  // For each window, the chromatogram of the intensities within it, all
  // read at once.
  virtual std::variant<std::vector<LoadedSet>, std::string> IonChromatograms(const RunRequest& request,
                                                                             std::span<const IonWindow> windows) const;
  // A spectrum; a table's is its peaks, and nothing is asked of it.
  virtual Loaded Spectrum(const RunRequest& request, const SpectrumAsk& ask) const;
  // What the file holds, or why it cannot say.
  virtual std::variant<RunSummary, std::string> Summary(const RunRequest& request) const;
};

}  // namespace host::runs
