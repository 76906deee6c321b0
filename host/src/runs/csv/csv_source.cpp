// CSV peak tables as a source of runs (runs/run_source.hpp): a chromatogram
// of the peaks a table holds (with the trace of another table, if named),
// or a spectrum. A table has no mark of its own: any file that no other
// source is sure of is read as one.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "files/macro_file_paths.hpp"
#include "runs/csv/peak_tables.hpp"
#include "runs/run_source.hpp"

namespace host::runs {
namespace {

// What `load` makes of the table the macro named `name` at `path`, or the
// refusal naming the file as the macro wrote it.
template <typename Value>
std::variant<Value, std::string> LoadTable(std::string_view name, const std::filesystem::path& path,
                                           std::variant<Value, csv::TableError> (*load)(const csv::TableSource&)) {
  using Result = std::variant<Value, std::string>;
  auto loaded = load(csv::FileTable(path));
  if (auto* error = std::get_if<csv::TableError>(&loaded)) {
    if (error->unread) {
      return Result(std::in_place_index<1>,
                    std::string(name) + ": " +
                        files::DescribeNamedReadFailure(name, path, files::NameRule::MacroFolder, *error->unread,
                                                        csv::kLargestDataFile));
    }
    return Result(std::in_place_index<1>, csv::DescribeTableError(std::filesystem::path(name), *error));
  }
  return Result(std::in_place_index<0>, std::move(std::get<Value>(loaded)));
}

class CsvTableSource final : public RunSource {
 public:
  FileClaim Claim(const FileHead& /*head*/) const override { return FileClaim::MayBeMine; }

  bool Answers(RunQuery query) const override { return query != RunQuery::IonChromatogram; }

  Loaded Chromatogram(const RunRequest& request, std::optional<std::string_view> trace) const override {
    auto peaks = LoadTable(request.fileName, request.path, &csv::ChromatogramFrom);
    if (auto* refusal = std::get_if<std::string>(&peaks)) return std::move(*refusal);
    LoadedSet loaded{std::move(std::get<DataSet>(peaks)), {}};
    if (trace) {
      // "" would resolve to the macro's own folder and be refused as a folder.
      if (trace->empty()) return std::string("the file name is empty");
      auto points = LoadTable(*trace, request.resolve(*trace), &csv::TraceFrom);
      if (auto* refusal = std::get_if<std::string>(&points)) return std::move(*refusal);
      loaded.set.trace = std::move(std::get<PlotTrace>(points));
    }
    return loaded;
  }

  Loaded Spectrum(const RunRequest& request, std::optional<double> minutes) const override {
    if (minutes) {
      return std::string(request.fileName) +
             ": a retention time is given only with an mzML run, and this is a CSV peak table";
    }
    auto peaks = LoadTable(request.fileName, request.path, &csv::SpectrumFrom);
    if (auto* refusal = std::get_if<std::string>(&peaks)) return std::move(*refusal);
    return LoadedSet{std::move(std::get<DataSet>(peaks)), {}};
  }
};

}  // namespace

const RunSource& CsvTables() {
  static const CsvTableSource source;
  return source;
}

}  // namespace host::runs
