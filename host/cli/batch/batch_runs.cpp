/*
 * Turns the paths given on the command line, then those of an optional list file, into runs with
 * absolute paths and output stems. Both sources go through one lambda around MakeRun and differ in
 * the folder a relative path starts from. The first failure ends the work and comes back as text.
 * Names are compared once all runs are gathered, so a clash between a given run and a listed one
 * is found too.
 */
#include "batch/batch_runs.hpp"

#include <map>
#include <system_error>

#include "files/macro_file_paths.hpp"
#include "files/whole_file.hpp"

namespace quillet_host::batch {
namespace {

namespace fs = std::filesystem;

// A run list larger than this is not a list of runs.
constexpr std::uintmax_t kLargestRunList = 64u * 1024u * 1024u;

// The path is tidied as text, without looking at the disk: `../a.csv` on `/data/x` gives
// `/data/a.csv`, whether or not the file exists.
std::string FullPath(const fs::path& path, const fs::path& base) {
  const fs::path full = path.is_absolute() ? path : base / path;
  return full.lexically_normal().string();
}

std::optional<BatchRun> MakeRun(const std::string& given, const fs::path& base, const fs::path& outFolder) {
  BatchRun run;
  run.given = given;
  run.path = FullPath(given, base);
  run.name = RunName(run.path);
  // An empty path, or one that ends in a slash, has no file name to make a stem and a log name
  // from.
  if (run.name.empty()) return std::nullopt;
  run.stem = (outFolder / run.name).string();
  return run;
}

}  // namespace

std::string RunName(const fs::path& run) {
  fs::path name = run.filename();
  if (name.extension() == ".gz" || name.extension() == ".GZ") name = name.stem();
  // One extension goes here, not all: `a.b.csv.gz` gives `a.b`.
  name = name.stem();
  return name.string();
}

std::variant<std::vector<BatchRun>, std::string> CollectRuns(const std::vector<std::string>& given,
                                                            const std::optional<std::string>& list,
                                                            const fs::path& outFolder) {
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  if (ec) return "the current folder cannot be found: " + ec.message();
  std::vector<BatchRun> runs;
  auto add = [&](const std::string& text, const fs::path& base) -> std::optional<std::string> {
    std::optional<BatchRun> run = MakeRun(text, base, outFolder);
    if (!run) return "'" + text + "' names no file";
    runs.push_back(std::move(*run));
    return std::nullopt;
  };
  for (const std::string& run : given) {
    if (auto error = add(run, here)) return *error;
  }
  if (list) {
    auto read = host::files::ReadWholeFile(*list, kLargestRunList);
    if (auto* failure = std::get_if<host::files::ReadFailure>(&read)) {
      return "--runs " + *list + ": " +
             host::files::DescribeNamedReadFailure(*list, *list, host::files::NameRule::CommandLine, *failure,
                                                   kLargestRunList);
    }
    const std::string& text = std::get<std::string>(read);
    // A list named `lists/day.txt` from `/work` makes its line `a.csv` into `/work/lists/a.csv`.
    const fs::path base = fs::path(FullPath(*list, here)).parent_path();
    std::size_t lineNumber = 0;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      at = end + 1;
      // Counted before blank and comment lines are skipped, so an error names the line as an
      // editor numbers it.
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      if (auto error = add(line, base)) return *list + ":" + std::to_string(lineNumber) + ": " + *error;
    }
  }
  if (runs.empty()) return "no runs: the list holds none";
  // Each run's outputs and log are named by its name: two runs of one
  // name would write over each other's.
  std::map<std::string, const BatchRun*> byName;
  // The map points into `runs`, which must not grow while it is in use. The same file given twice
  // is refused as well, since its name repeats.
  for (const BatchRun& run : runs) {
    const auto [it, added] = byName.emplace(run.name, &run);
    if (!added) {
      return "the runs " + it->second->given + " and " + run.given + " both have the name " + run.name +
             ", and their outputs and logs would write over each other's;"
             " run them in batches with --out folders of their own";
    }
  }
  return runs;
}

}  // namespace quillet_host::batch
