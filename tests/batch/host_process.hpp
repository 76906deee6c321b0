#pragma once
// quillet-host started as a process of its own in a folder, its output
// streams into files, to be signalled and waited for.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace batch_test {

struct Finished {
  int exit = -1;    // its exit status, or 128 plus the signal that ended it
  int signal = 0;   // the signal that ended it, or 0
  std::string out;  // standard output
  std::string err;  // standard error
};

class HostProcess {
 public:
  struct Options {
    std::vector<std::pair<std::string, std::string>> environment;  // set for it
    bool ignoreInterrupts = false;  // started with SIGINT ignored, as by `cmd &` in a script
  };
  // Starts quillet-host with `args` in `folder`, without a display.
  HostProcess(const std::filesystem::path& folder, const std::vector<std::string>& args, const Options& options);
  HostProcess(const std::filesystem::path& folder, const std::vector<std::string>& args)
      : HostProcess(folder, args, Options{}) {}
  ~HostProcess();
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  pid_t pid() const { return pid_; }
  void Signal(int signal) const;
  // Waits for its end (killed after `limit`, as a hung run must not hang the test).
  Finished Wait(std::chrono::seconds limit = std::chrono::seconds(120));
  // Whether it is still running after `time`.
  bool StillRunningAfter(std::chrono::milliseconds time);

 private:
  pid_t pid_ = -1;
  bool waited_ = false;
  std::filesystem::path outFile_, errFile_;
};

// Runs quillet-host to its end.
Finished RunHost(const std::filesystem::path& folder, const std::vector<std::string>& args,
                 const HostProcess::Options& options = {});

// Waits until `condition` holds, up to `limit`; whether it did.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(60));

// The process ids of the running `quillet-host run` processes whose command
// line holds `word`.
std::vector<pid_t> RunProcessesWith(const std::string& word);

// The whole file; "" when it does not exist.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);
// The names of the files under `folder` (and its folders) that end in .tmp.
std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder);

}  // namespace batch_test
