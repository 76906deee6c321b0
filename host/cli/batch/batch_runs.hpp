#pragma once
// The runs of a batch: each with the name it was given by (which the
// summary shows), its full path (RUN$) and its output stem (OUT$).
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillet_host::batch {

struct BatchRun {
  std::string given;  // as on the command line or in the list
  std::string path;   // absolute: RUN$
  std::string stem;   // the output folder and the run's name without its extension: OUT$
  std::string name;   // that name alone, for its log
};

// The run's name without its extension, and without a .gz before it:
// "a/QC-07.mzML.gz" -> "QC-07", "b/blank.csv" -> "blank".
std::string RunName(const std::filesystem::path& run);

// The runs given and those of `list` (one path a line, blank lines and
// lines beginning with # left out, CR before LF allowed, a relative path
// taken from the list's folder), with their outputs in `outFolder` (an
// absolute path); or why not: an unreadable list, or two runs whose
// outputs would have the same name.
std::variant<std::vector<BatchRun>, std::string> CollectRuns(const std::vector<std::string>& given,
                                                            const std::optional<std::string>& list,
                                                            const std::filesystem::path& outFolder);

}  // namespace quillet_host::batch
