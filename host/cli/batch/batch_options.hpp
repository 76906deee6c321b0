#pragma once
// The command line of `quillet-host batch`: the macro, its runs, how many
// run at once, where outputs and the summary go, the options every run
// gets, and, for a Slurm cluster, what goes to sbatch.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillet_host::batch {

struct SlurmOptions {
  std::optional<std::string> partition;    // --partition P
  std::optional<unsigned> maxRunning;      // --max-running M: the array's %M
  std::vector<std::string> sbatchOptions;  // --time, --mem, --account, --qos, --sbatch, as sbatch takes them
};

struct BatchOptions {
  bool help = false;
  std::string macro;
  std::vector<std::string> runs;            // as given, in order (those of --runs after the others)
  std::optional<std::string> runList;       // --runs LIST
  unsigned jobs = 0;                        // -j N; 0: one per processor
  std::string outFolder = ".";              // --out DIR
  std::optional<std::string> summaryFile;   // --summary FILE.csv
  double graceSeconds = 10;                 // --grace SECONDS
  // What every `quillet-host run` is given after its macro: --set, --plugin,
  // --ini-dir, --lang, --ui, --interface, each already checked as `run`
  // checks it.
  std::vector<std::string> runOptions;
  std::optional<SlurmOptions> slurm;        // --slurm
};

struct BatchUsageError {
  std::string message;
};

// `args` are the words after "batch".
std::variant<BatchOptions, BatchUsageError> ParseBatchCommandLine(const std::vector<std::string>& args);

extern const char* const kBatchUsageText;

}  // namespace quillet_host::batch
