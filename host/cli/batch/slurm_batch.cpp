/*
 * Runs a batch as a Slurm job array, from both ends. On the submitting side RunSlurmBatch writes a
 * batch folder, gives its job script to sbatch, then asks squeue in a loop while it collects
 * status files. Inside the array, RunBatchTask reads the same folder, picks its line of the run
 * list by the array index and runs it through RunPool as a pool of one. The two ends share nothing
 * but files, so what SettingsText and StatusText write must stay in step with what ParseSettings
 * and ParseStatus read.
 */
#include "batch/slurm_batch.hpp"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

#include "batch/tool_run.hpp"
#include "files/whole_file.hpp"
#include "platform/interrupts.hpp"
#include "platform/last_error.hpp"
#include "platform/shown_text.hpp"
#include "platform/whole_file_writer.hpp"
#include "platform/write_failure.hpp"

namespace quillet_host::batch {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ParseSettings compares the whole first field with this, so a settings file with another header
// is refused instead of being read by position.
constexpr char kSettingsHeader[] = "quillet-batch-settings 1";
constexpr std::uintmax_t kLargestSettings = 64u * 1024u * 1024u;
constexpr std::uintmax_t kLargestStatus = 64u * 1024u;
// How long the status files of tasks that ended may take to be seen here
// (a shared file system shows another node's new files after a while).
constexpr double kStatusLagSeconds = 10;
// How long a cancelled array is waited for before the batch gives up on it.
constexpr double kCancelWaitSeconds = 120;

// A word for sh, single-quoted: nothing in it is read as shell syntax.
std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) {
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// A path in a Slurm file-name pattern, where % begins a replacement.
std::string SlurmPatternPath(const std::string& path) {
  std::string escaped;
  for (const char c : path) {
    // Doubling keeps the sign literal: a folder named 50%a goes out as 50%%a, where a single sign
    // would be replaced by the task number.
    if (c == '%') escaped += '%';
    escaped += c;
  }
  return escaped;
}

bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
  platform::files::WholeFileWriter file(path);
  // Cleared first, so that a failure below is not explained with an error code left by some
  // earlier call.
  SetLastError(ERROR_SUCCESS);
  if (file.Open() && file.Write(text) && file.Commit()) return true;
  error = "cannot write " + path + ": " + platform::WhyNotWritten(path, GetLastError());
  return false;
}

// Gives nullopt for a file that cannot be read within `limit`; the reason goes to `error` only
// when the caller passes one.
std::optional<std::string> ReadWhole(const std::string& path, std::uintmax_t limit, std::string* error = nullptr) {
  auto read = host::files::ReadWholeFile(path, limit);
  if (auto* failure = std::get_if<host::files::ReadFailure>(&read)) {
    if (error != nullptr) *error = path + ": " + host::files::DescribeReadFailure(*failure, limit);
    return std::nullopt;
  }
  return std::move(std::get<std::string>(read));
}

// A new folder OUT/slurm-YYYYMMDD-HHMMSS (with -2, -3, ... when taken).
std::optional<std::string> MakeBatchFolder(const std::string& outFolder, std::string& error) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // mkdir both tests and claims the name, so two batches started in the same second cannot share a
  // folder: the second gets the -2 name. Only EEXIST moves on to the next number; another error
  // ends the search at once.
  for (int n = 1; n <= 100; ++n) {
    std::string folder = outFolder + "/slurm-" + stamp + (n == 1 ? std::string() : "-" + std::to_string(n));
    if (::mkdir(folder.c_str(), 0777) == 0) return folder;
    if (errno != EEXIST) {
      error = "cannot make the batch folder " + folder + ": " + std::strerror(errno);
      return std::nullopt;
    }
  }
  error = "cannot make a batch folder in " + outFolder + ": all names are taken";
  return std::nullopt;
}

// Each field, the last one too, ends in a NUL. Paths and program arguments cannot contain that
// byte, so blanks, quotes and line ends in them need no escaping. The order is header, out folder,
// log folder, grace period, run words.
std::string SettingsText(const std::string& outFolder, const PoolSettings& settings) {
  std::string text = kSettingsHeader;
  text += '\0';
  for (const std::string& field : {outFolder, settings.logFolder, std::to_string(settings.graceSeconds)}) {
    text += field;
    text += '\0';
  }
  for (const std::string& word : settings.runWords) {
    text += word;
    text += '\0';
  }
  return text;
}

// The fields of a settings file: out folder, log folder, grace, run words.
std::optional<std::vector<std::string>> ParseSettings(const std::string& text) {
  std::vector<std::string> fields;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\0', at);
    if (end == std::string::npos) return std::nullopt;  // cut short
    fields.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  // Five is the least a usable file has: header, out folder, log folder, grace period and one run
  // word. With the header erased, the out folder is at index 0 and the run words begin at 3, which
  // RunBatchTask relies on.
  if (fields.size() < 5 || fields[0] != kSettingsHeader) return std::nullopt;
  fields.erase(fields.begin());
  return fields;
}

// One "key value" pair a line, such as "code 9"; for a signalled run the code is the signal's
// number, which RunBatchTask adds to 128.
std::string StatusText(const RunOutcome& outcome) {
  std::string text = outcome.ending == RunOutcome::Ending::Signalled ? "ending signalled\n" : "ending exited\n";
  text += "code " + std::to_string(outcome.code) + "\n";
  text += "seconds " + SecondsText(outcome.seconds) + "\n";
  // The error line holds no line end (ErrorLines cuts there).
  text += "error " + outcome.firstError + "\n";
  return text;
}

std::optional<RunOutcome> ParseStatus(const std::string& text) {
  RunOutcome outcome;
  bool haveEnding = false, haveCode = false;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    // A last line without a line end still counts; `at` then passes the end of the text and the
    // loop stops.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    // Only the first space splits, so an error text keeps its own spaces. A line without one
    // becomes a key with an empty value, and keys not known below are passed over.
    const std::size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (key == "ending") {
      haveEnding = value == "exited" || value == "signalled";
      outcome.ending = value == "signalled" ? RunOutcome::Ending::Signalled : RunOutcome::Ending::Exited;
    } else if (key == "code") {
      const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), outcome.code);
      // The number must fill the whole value: "12" is taken, while "12x" or nothing leaves the
      // status without a code.
      haveCode = ec == std::errc() && p == value.data() + value.size();
    } else if (key == "seconds") {
      outcome.seconds = std::strtod(value.c_str(), nullptr);
    } else if (key == "error") {
      outcome.firstError = value;
    }
  }
  // Ending and code are required because the outcome means nothing without them; missing seconds
  // or error text just keep their defaults.
  if (!haveEnding || !haveCode) return std::nullopt;
  return outcome;
}

// Waits up to `seconds`, less when an interrupt comes.
void Pause(double seconds) {
  // Sleeps in slices of 100 ms on a clock that does not jump when the system time is set, so an
  // interrupt is noticed within about a tenth of a second.
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (Clock::now() < until && platform::PendingInterrupt() == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// Line ends at the end of the text are skipped first. For "a\nb\n\n" `end` becomes 3, the search
// back from 2 finds the line end at 1, and "b" is returned.
std::string LastLine(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  const std::size_t begin = text.rfind('\n', end == 0 ? 0 : end - 1);
  return text.substr(begin == std::string::npos ? 0 : begin + 1, end - (begin == std::string::npos ? 0 : begin + 1));
}

// One batch from submission to outcomes. Run may be called once, since it moves the result out.
// WriteFolder sets folder_ and Submit sets job_, which the later steps need, so their order is
// fixed. Runs, options, settings and progress are held by reference and must outlive the object.
class SlurmBatch {
 public:
  SlurmBatch(const std::vector<BatchRun>& runs, const BatchOptions& options, const PoolSettings& settings,
             const std::string& outFolder, Progress& progress)
      : runs_(runs), options_(options), settings_(settings), outFolder_(outFolder), progress_(progress) {
    // Slot i belongs to array task i + 1, and an empty slot means that no outcome has been seen
    // for that run.
    result_.outcomes.resize(runs.size());
  }

  PoolResult Run(std::string& error) {
    // Submission is tried only when the folder is complete. On failure `error` is set and the
    // result returned has only empty slots.
    if (!WriteFolder(error) || !Submit(error)) return std::move(result_);
    progress_.Note("submitted the job array " + job_ + " (" + std::to_string(runs_.size()) + " tasks), folder " +
                   platform::ShownText(folder_));
    Watch();
    GatherLate();
    return std::move(result_);
  }

 private:
  bool WriteFolder(std::string& error) {
    // Checked before any folder is made. A name of two lines would push every later run down a
    // line, and task N would then run something other than the run reported under N.
    for (const BatchRun& run : runs_) {
      if (run.path.find('\n') != std::string::npos) {
        error = "the run " + platform::ShownText(run.given) + " has a line end in its name, and a run list holds "
                "one name a line";
        return false;
      }
    }
    std::optional<std::string> folder = MakeBatchFolder(outFolder_, error);
    if (!folder) return false;
    folder_ = *folder;
    // Both folders must be there before the array is submitted: Slurm opens the logs in one, and
    // the tasks write their outcomes in the other without making it.
    for (const char* sub : {"/logs", "/status"}) {
      if (::mkdir((folder_ + sub).c_str(), 0777) != 0) {
        error = "cannot make " + folder_ + sub + ": " + std::strerror(errno);
        return false;
      }
    }
    std::string list;
    for (const BatchRun& run : runs_) list += run.path + "\n";
    // With exec the host takes the shell's place, so the job's signals and exit status are the
    // host's own with no shell in between.
    const std::string script = "#!/bin/sh\n"
                               "# A Quillet batch: task N of the array runs line N of runs.txt.\n"
                               "exec " + ShellQuoted(settings_.host) + " batch-task " + ShellQuoted(folder_) + "\n";
    return WriteWhole(folder_ + "/runs.txt", list, error) &&
           WriteWhole(folder_ + "/settings", SettingsText(outFolder_, settings_), error) &&
           WriteWhole(folder_ + "/job.sh", script, error);
  }

  // Builds the sbatch command and keeps the job's number. options_.slurm is used without a check,
  // so the options must carry Slurm settings.
  bool Submit(std::string& error) {
    std::error_code ec;
    // Tasks start in the submitter's current folder, so a relative path among the run words means
    // the same there as here.
    const std::string here = fs::current_path(ec).string();
    // Indexes count from 1 to match the lines of runs.txt. Forty runs with at most eight at a time
    // give --array=1-40%8.
    std::string array = "--array=1-" + std::to_string(runs_.size());
    if (options_.slurm->maxRunning) array += "%" + std::to_string(*options_.slurm->maxRunning);
    // In the log pattern only the folder is escaped; %a must stay live for Slurm to fill in the
    // task number. TaskLog builds the same name, so the two must change together.
    std::vector<std::string> words = {"sbatch", "--parsable", "--job-name=quillet-batch", array,
                                      "--output=" + SlurmPatternPath(folder_) + "/logs/task-%a.log",
                                      "--chdir=" + here};
    if (options_.slurm->partition) words.push_back("--partition=" + *options_.slurm->partition);
    // The user's own options go before the script, because sbatch hands whatever follows the
    // script to the script as arguments.
    words.insert(words.end(), options_.slurm->sbatchOptions.begin(), options_.slurm->sbatchOptions.end());
    words.push_back(folder_ + "/job.sh");
    const ToolResult submitted = RunTool(words);
    if (!submitted.started) {
      error = "cannot run sbatch: " + submitted.err + " (is Slurm's client installed here?)";
      return false;
    }
    // --parsable: "JOBID" or "JOBID;CLUSTER".
    job_ = FirstLine(submitted.out).substr(0, FirstLine(submitted.out).find(';'));
    // A zero exit status is not enough: the part before any ';' must be all digits, as in 4711
    // from "4711;east", since squeue and scancel are given it later.
    const bool number = !job_.empty() && job_.find_first_not_of("0123456789") == std::string::npos;
    if (submitted.status != 0 || !number) {
      const std::string said = FirstLine(submitted.err).empty() ? FirstLine(submitted.out) : FirstLine(submitted.err);
      error = "sbatch did not take the array: " + platform::ShownText(said);
      return false;
    }
    return true;
  }

  // Until no task of the array is listed; then what each task left.
  void Watch() {
    const auto begin = Clock::now();
    std::optional<Clock::time_point> cancelled;
    bool warned = false;
    while (true) {
      // Looking at the status files in each round reports runs while the array is still going.
      // Files that come after the last look are left to GatherLate.
      Gather();
      // `cancelled` lets scancel run only once. The loop goes on afterwards, since cancelled tasks
      // need time to end and may still leave a status.
      if (platform::PendingInterrupt() != 0 && !cancelled) {
        result_.interrupt = platform::PendingInterrupt();
        cancelled = Clock::now();
        const ToolResult cancel = RunTool({"scancel", job_});
        progress_.Note(cancel.status == 0 ? "interrupted: the job array " + job_ + " cancelled (scancel)"
                                          : "interrupted: scancel " + job_ + " failed: " +
                                                platform::ShownText(FirstLine(cancel.err)));
      }
      // With --array each task has a line of its own; otherwise squeue folds pending tasks into
      // one line and the counts below would be wrong. Only the state is printed.
      const ToolResult listed =
          RunTool({"squeue", "--noheader", "--array", "--jobs=" + job_, "--format=%T"});
      if (listed.status == 0) {
        std::size_t running = 0, listedTasks = 0;
        for (std::size_t at = 0; at < listed.out.size();) {
          std::size_t end = listed.out.find('\n', at);
          if (end == std::string::npos) end = listed.out.size();
          const std::string state = listed.out.substr(at, end - at);
          at = end + 1;
          if (state.empty()) continue;
          ++listedTasks;
          // Other listed states, such as PENDING, keep the loop going without counting as running.
          if (state == "RUNNING" || state == "COMPLETING") ++running;
        }
        progress_.SetRunning(running);
        if (listedTasks == 0) break;
      } else if (listed.err.find("Invalid job id") != std::string::npos) {
        break;  // no longer known: every task ended a while ago
      } else if (!warned) {
        // A failed query says nothing about the tasks, so the loop continues, and only the first
        // failure is noted to keep the output short.
        progress_.Note("warning: squeue failed (" + platform::ShownText(FirstLine(listed.err)) +
                       "); trying again");
        warned = true;
      }
      if (cancelled && Clock::now() - *cancelled > std::chrono::duration<double>(kCancelWaitSeconds)) {
        progress_.Note("the cancelled array is still listed; its tasks' outcomes so far are shown");
        break;
      }
      const double waited = std::chrono::duration<double>(Clock::now() - begin).count();
      // A short array is seen to end soon; a long one asks the
      // controller, which other users share, more seldom.
      Pause(waited < 10 ? 1 : waited < 300 ? 5 : 15);
      progress_.Tick();
    }
    // Some ways out of the loop leave the last count standing, so it is put back to zero here.
    progress_.SetRunning(0);
  }

  // The outcomes of tasks whose status files have come since the last look.
  void Gather() {
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      // An outcome once taken is kept, so each run is reported as finished only once.
      if (result_.outcomes[i]) continue;
      const std::string file = folder_ + "/status/" + std::to_string(i + 1);
      struct stat st {};
      // A missing file only means "not yet". A file that is there but cannot be read or parsed is
      // final and counts as lost.
      if (::stat(file.c_str(), &st) != 0) continue;
      std::optional<std::string> text = ReadWhole(file, kLargestStatus);
      std::optional<RunOutcome> outcome = text ? ParseStatus(*text) : std::nullopt;
      if (!outcome) {
        outcome = RunOutcome{};
        outcome->ending = RunOutcome::Ending::Lost;
        outcome->firstError = "the task's status file " + file + " cannot be read";
      }
      result_.outcomes[i] = outcome;
      progress_.Finished(runs_[i], *outcome);
    }
  }

  // Tasks that ended without a status seen yet: a while for the shared file
  // system, then those that started (their log is there) have lost theirs.
  void GatherLate() {
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(kStatusLagSeconds));
    // Only tasks with a log are waited for. One cancelled while still pending has none, and its
    // slot stays empty like that of a run never started.
    auto missing = [&] {
      for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (!result_.outcomes[i] && fs::exists(TaskLog(i))) return true;
      }
      return false;
    };
    while (missing() && result_.interrupt == 0 && Clock::now() < until) {
      Pause(0.5);
      Gather();
    }
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      if (result_.outcomes[i] || !fs::exists(TaskLog(i))) continue;
      RunOutcome lost;
      lost.ending = RunOutcome::Ending::Lost;
      std::optional<std::string> log = ReadWhole(TaskLog(i), 64u * 1024u * 1024u);
      // Slurm writes its own messages to this log too, so the last line often tells why the task
      // died without a status. An empty or unreadable log gives a pointer to the file instead.
      lost.firstError = log ? LastLine(*log) : std::string();
      if (lost.firstError.empty()) lost.firstError = "the task left no status; see " + TaskLog(i);
      result_.outcomes[i] = lost;
      progress_.Finished(runs_[i], lost);
    }
  }

  std::string TaskLog(std::size_t i) const { return folder_ + "/logs/task-" + std::to_string(i + 1) + ".log"; }

  const std::vector<BatchRun>& runs_;
  const BatchOptions& options_;
  const PoolSettings& settings_;
  std::string outFolder_;
  Progress& progress_;
  std::string folder_;
  std::string job_;
  PoolResult result_;
};

}  // namespace

PoolResult RunSlurmBatch(const std::vector<BatchRun>& runs, const BatchOptions& options, const PoolSettings& settings,
                         const std::string& outFolder, Progress& progress, std::string& error) {
  // Comes before submission, so that an interrupt during sbatch is still pending when Watch first
  // looks and the new array gets cancelled.
  platform::NoteInterruptSignals();
  return SlurmBatch(runs, options, settings, outFolder, progress).Run(error);
}

// Exits with 2 when the task cannot be set up and 1 when its status file cannot be written;
// otherwise the run's own status is passed on.
int RunBatchTask(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::cerr << "quillet-host: 'batch-task' takes the batch folder (it is run by a batch's job script)\n";
    return 2;
  }
  const std::string folder = args[0];
  const char* id = std::getenv("SLURM_ARRAY_TASK_ID");
  std::size_t task = 0;
  // A string_view must not be made from a null pointer, so an unset variable is treated as an
  // empty one.
  const std::string_view idText = id != nullptr ? id : "";
  const auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), task);
  // "3" is taken; "3a", "-1" and numbers too large are refused, and so is 0, because lines count
  // from 1.
  if (idText.empty() || ec != std::errc() || end != idText.data() + idText.size() || task == 0) {
    std::cerr << "quillet-host: batch-task: SLURM_ARRAY_TASK_ID is not a task number\n";
    return 2;
  }
  std::string error;
  std::optional<std::string> settingsText = ReadWhole(folder + "/settings", kLargestSettings, &error);
  std::optional<std::string> list = settingsText ? ReadWhole(folder + "/runs.txt", kLargestSettings, &error)
                                                 : std::nullopt;
  std::optional<std::vector<std::string>> fields = settingsText ? ParseSettings(*settingsText) : std::nullopt;
  if (!settingsText || !list || !fields) {
    // An empty `error` means that both files were read and the settings did not parse, which needs
    // a message of its own.
    std::cerr << "quillet-host: batch-task: " << platform::ShownText(error.empty() ? folder + "/settings is not a "
                                                                                    "batch's settings"
                                                                                  : error)
              << '\n';
    return 2;
  }
  // Line `task` of the run list.
  std::size_t at = 0;
  // Steps over task - 1 line ends: task 1 stays at position 0, and task 3 passes two.
  for (std::size_t line = 1; line < task && at != std::string::npos; ++line) {
    at = list->find('\n', at);
    if (at != std::string::npos) ++at;
  }
  // The list ends in a line end, so the task after the last run lands exactly on size() rather
  // than on npos; both mean that there is no such line.
  if (at == std::string::npos || at >= list->size()) {
    std::cerr << "quillet-host: batch-task: the run list has no line " << task << '\n';
    return 2;
  }
  BatchRun run;
  run.path = list->substr(at, list->find('\n', at) - at);
  run.given = run.path;
  run.name = RunName(run.path);
  run.stem = (fs::path((*fields)[0]) / run.name).string();
  PoolSettings settings;
  settings.jobs = 1;
  settings.logFolder = (*fields)[1];
  settings.graceSeconds = std::strtod((*fields)[2].c_str(), nullptr);
  std::error_code exeError;
  // The settings file does not name the host, so the task starts its run with the same program
  // that is executing now.
  settings.host = fs::read_symlink("/proc/self/exe", exeError).string();
  settings.runWords.assign(fields->begin() + 3, fields->end());
  PoolEvents events;
  events.warn = [](const std::string& warning) { std::cerr << "quillet-host: " << warning << '\n'; };
  PoolResult result = RunPool({run}, settings, events);
  // An empty slot means that the interrupt came before the run started. No status file is written
  // then, and SIGTERM (15) gives exit status 143.
  if (!result.outcomes[0]) {
    std::cout << "task " << task << ": " << platform::ShownText(run.path) << ": not started (interrupted)\n";
    return 128 + result.interrupt;
  }
  const RunOutcome& outcome = *result.outcomes[0];
  std::cout << "task " << task << ": " << platform::ShownText(run.path) << ": status " << outcome.StatusText()
            << ", log " << platform::ShownText(settings.logFolder + "/" + run.name + ".log") << '\n';
  // The file is named by the bare task number, which is the name Gather looks for.
  if (!WriteWhole(folder + "/status/" + std::to_string(task), StatusText(outcome), error)) {
    std::cerr << "quillet-host: " << platform::ShownText(error) << '\n';
    return 1;
  }
  // Follows the shell's convention: a run killed by signal 9 gives 137.
  if (outcome.ending == RunOutcome::Ending::Signalled) return 128 + outcome.code;
  return outcome.code;
}

}  // namespace quillet_host::batch
