/*
 * Turns the words after batch into BatchOptions, or into the first usage error met.
 * ParseBatchCommandLine walks the words once, parts each option from its value and hands the pair
 * to ApplyOption, which checks and stores it or passes it on to ApplySlurmOption. What depends on
 * the whole line waits until the walk ends: Slurm options without --slurm, a missing macro or
 * runs, and the check of the run options. TakesValue must know a name before ApplyOption sees it,
 * because ApplyOption's last branch takes any remaining name for the job count.
 */
#include "batch/batch_options.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "cli_options.hpp"
#include "host/names.hpp"

namespace quillet_host::batch {

// The options, defaults and limits named here are plain text, so a change to the parsing below
// needs the same change here.
const char* const kBatchUsageText =
    "\n"
    "batch MACRO RUN... [batch options] [run options]\n"
    "  runs MACRO once per run, each run in its own `quillet-host run` process, with\n"
    "  RUN$ set to the run's full path and OUT$ to DIR/ and the run's name without\n"
    "  its extension (and without .gz); prints a line per finished run (a live line\n"
    "  on a terminal) and a summary: run, exit status, seconds, first error line\n"
    "  -j N, --jobs N     runs at once (default: one per processor)\n"
    "  --runs LIST        more runs, one path a line (blank lines and lines that\n"
    "                     begin with # left out; relative to LIST's folder)\n"
    "  --out DIR          where OUT$ points and each run's log goes, as\n"
    "                     DIR/logs/NAME.log (default: the current folder)\n"
    "  --summary FILE     the summary as CSV as well\n"
    "  --grace SECONDS    after Ctrl-C, how long the runs it ended (SIGTERM) are\n"
    "                     given before they are killed (default: 10)\n"
    "  run options (--set, --plugin, --ini-dir, --lang, --ui, --interface) go to\n"
    "  every run; RUN$ and OUT$ are the batch's own\n"
    "  exit status: 0 every run succeeded, 1 a run failed, 2 bad command line,\n"
    "  130 interrupted (Ctrl-C: no new run starts, the running ones are ended)\n"
    "\n"
    "batch --slurm ... [slurm options]\n"
    "  the same batch as one Slurm job array: writes DIR/slurm-STAMP/ (the run\n"
    "  list, the job script, each task's log and status), submits it with sbatch,\n"
    "  waits for it and prints the same summary; Ctrl-C cancels it with scancel.\n"
    "  DIR, the runs and quillet-host must be at the same paths on every node\n"
    "  --partition P      the partition the array runs in\n"
    "  --max-running M    at most M tasks at once (--array=1-N%M)\n"
    "  --time T, --mem M, --account A, --qos Q   given to sbatch as they are\n"
    "  --sbatch OPTION    any other sbatch option, one a time (--sbatch=--nice=10)\n";

namespace {

// A whole number from `low` to `high`.
std::optional<unsigned> WholeNumber(std::string_view text, unsigned low, unsigned high) {
  // from_chars takes no sign or leading blank here and reports overflow, and the end check refuses
  // leftovers: with 1 to 4096, 16 passes, while 16x, -1, 0 and 4097 are refused.
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// These are collected for every run rather than acted on here; an option of the run command must
// be listed here before batch accepts it.
bool IsRunOption(const std::string& name) {
  return name == "--set" || name == "--plugin" || name == "--ini-dir" || name == "--lang" || name == "--ui" ||
         name == "--interface";
}

// A name added here without a branch of its own in ApplySlurmOption is handed to sbatch as
// name=value.
bool IsSlurmOption(const std::string& name) {
  return name == "--partition" || name == "--max-running" || name == "--time" || name == "--mem" ||
         name == "--account" || name == "--qos" || name == "--sbatch";
}

// --slurm, --help and -h are not listed because the parser deals with them before it asks.
bool TakesValue(const std::string& name) {
  return IsRunOption(name) || IsSlurmOption(name) || name == "--runs" || name == "--out" || name == "--summary" ||
         name == "--grace" || name == "--jobs" || name == "-j";
}

// An sbatch option that would change what the batch itself decides: the
// array, where the tasks' logs go, the folder they run in, the script.
bool ClashesWithTheBatch(std::string_view option) {
  // A long name clashes when it stands alone or is followed by an equals sign: --array=1-5 is
  // refused, while a longer name that only begins the same way is not.
  for (const std::string_view own : {"--array", "--output", "--error", "--chdir", "--wrap", "--parsable"}) {
    if (option == own || (option.substr(0, own.size()) == own && option.size() > own.size() &&
                          option[own.size()] == '=')) {
      return true;
    }
  }
  // A short option can carry its value in the same word, as in -a1-5, so its first two characters
  // decide.
  for (const std::string_view own : {"-a", "-o", "-e", "-D"}) {
    if (option.substr(0, 2) == own) return true;
  }
  return false;
}

std::optional<BatchUsageError> ApplySlurmOption(const std::string& name, const std::string& value,
                                                SlurmOptions& slurm) {
  if (name == "--partition") {
    slurm.partition = value;
  } else if (name == "--max-running") {
    slurm.maxRunning = WholeNumber(value, 1, 1000000);
    if (!slurm.maxRunning) return BatchUsageError{"--max-running takes a whole number from 1, found '" + value + "'"};
  } else if (name == "--sbatch") {
    // sbatch takes a word without a leading dash for the script, so such a value is refused.
    if (value.empty() || value[0] != '-') {
      return BatchUsageError{"--sbatch takes one sbatch option, beginning with -, found '" + value + "'"};
    }
    if (ClashesWithTheBatch(value)) {
      return BatchUsageError{"--sbatch " + value + ": the batch sets the array, the logs and the folder itself"};
    }
    slurm.sbatchOptions.push_back(value);
  } else {
    // --time, --mem, --account, --qos: sbatch's own, in its own words.
    slurm.sbatchOptions.push_back(name + "=" + value);
  }
  return std::nullopt;
}

std::optional<BatchUsageError> ApplyOption(const std::string& name, const std::string& value, BatchOptions& options,
                                           SlurmOptions& slurm) {
  if (IsRunOption(name)) {
    if (name == "--set") {
      // Only the name before the first equals sign counts: RUN$=x gives RUN$. Without an equals
      // sign, find gives npos and the whole value is the name.
      const std::string variable = value.substr(0, value.find('='));
      if (host::SameName(variable, "RUN$") || host::SameName(variable, "OUT$")) {
        return BatchUsageError{"--set " + variable + ": RUN$ and OUT$ are set by the batch for each run"};
      }
    }
    // Stored as two words even when given as one, so --set=X=1 becomes --set and X=1.
    options.runOptions.push_back(name);
    options.runOptions.push_back(value);
  } else if (IsSlurmOption(name)) {
    return ApplySlurmOption(name, value, slurm);
  } else if (name == "--runs") {
    // A second --runs is refused, whereas a second --out, --summary, --grace or -j replaces the
    // first.
    if (options.runList) return BatchUsageError{"--runs is given once"};
    options.runList = value;
  } else if (name == "--out") {
    if (value.empty()) return BatchUsageError{"--out needs a folder"};
    options.outFolder = value;
  } else if (name == "--summary") {
    if (value.empty()) return BatchUsageError{"--summary needs a file name"};
    options.summaryFile = value;
  } else if (name == "--grace") {
    char* end = nullptr;
    // strtod stops at the first character it cannot use and also reads inf and nan, so the end and
    // isfinite are both checked: 2.5 passes, 10s and inf do not.
    const double seconds = std::strtod(value.c_str(), &end);
    if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(seconds) || seconds < 0 ||
        seconds > 3600) {
      return BatchUsageError{"--grace takes seconds from 0 to 3600, found '" + value + "'"};
    }
    options.graceSeconds = seconds;
  } else {
    const std::optional<unsigned> jobs = WholeNumber(value, 1, 4096);
    if (!jobs) return BatchUsageError{"-j takes a whole number from 1 to 4096, found '" + value + "'"};
    options.jobs = *jobs;
  }
  return std::nullopt;
}

// The run options as `quillet-host run` would take them, checked by its own
// parser, so that a wrong one is said once, not once per run.
std::optional<BatchUsageError> CheckRunOptions(const BatchOptions& options) {
  // The run parser expects a whole command line, so the macro goes in as well, and this can only
  // be called once options.macro is set.
  std::vector<std::string> run = {"run", options.macro};
  run.insert(run.end(), options.runOptions.begin(), options.runOptions.end());
  auto parsed = ParseCommandLine(run);
  if (const auto* error = std::get_if<UsageError>(&parsed)) return BatchUsageError{error->message};
  return std::nullopt;
}

}  // namespace

std::variant<BatchOptions, BatchUsageError> ParseBatchCommandLine(const std::vector<std::string>& args) {
  BatchOptions options;
  SlurmOptions slurm;
  bool slurmGiven = false;
  std::optional<std::string> slurmOnly;  // a Slurm option given, for the refusal without --slurm
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // Help ends the walk at once: later words go unchecked, but an error in an earlier word is
    // returned first. The options are only partly filled, so a caller must look at help before the
    // rest.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    }
    if (arg == "--slurm") {
      slurmGiven = true;
      continue;
    }
    std::string value;
    bool haveValue = false;
    // The value may be joined on, but not with an equals sign: -j=8 falls through and is refused
    // as unknown.
    if (arg.size() > 2 && arg.rfind("-j", 0) == 0 && arg[2] != '=') {
      value = arg.substr(2);  // -j8
      arg = "-j";
      haveValue = true;
    } else if (arg.rfind("--", 0) == 0) {
      // The cut is at the first equals sign only, so --sbatch=--nice=10 gives --sbatch the value
      // --nice=10.
      if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
        value = arg.substr(equals + 1);
        arg = arg.substr(0, equals);
        haveValue = true;
      }
    } else if (arg != "-j") {
      if (arg.size() > 1 && arg[0] == '-') return BatchUsageError{"unknown option " + arg + " for 'batch'"};
      positional.push_back(arg);
      continue;
    }
    if (!TakesValue(arg)) return BatchUsageError{"unknown option " + arg + " for 'batch'"};
    if (!haveValue) {
      if (i + 1 >= args.size()) return BatchUsageError{arg + " needs a value"};
      // The next word is the value even if it begins with a dash, which --sbatch --nice=10 needs;
      // moving i on keeps it from being read again as an option.
      value = args[++i];
    }
    if (IsSlurmOption(arg)) slurmOnly = arg;
    if (auto error = ApplyOption(arg, value, options, slurm)) return *error;
  }
  // Checked after the walk so that --slurm may come before or after its options; the message names
  // the last Slurm option given.
  if (slurmOnly && !slurmGiven) return BatchUsageError{*slurmOnly + " goes with --slurm"};
  // Left empty without --slurm, which is how RunBatchCommand knows to use the local pool.
  if (slurmGiven) options.slurm = slurm;
  if (positional.empty()) return BatchUsageError{"'batch' needs a macro and its runs"};
  options.macro = positional[0];
  // The first plain word is the macro and the others are runs, so m.mac a b gives two runs. The
  // list may be empty when --runs names a file.
  options.runs.assign(positional.begin() + 1, positional.end());
  if (options.runs.empty() && !options.runList) return BatchUsageError{"no runs: give them after the macro, or --runs LIST"};
  if (auto error = CheckRunOptions(options)) return *error;
  return options;
}

}  // namespace quillet_host::batch
