/*
 * Forks and execs the host program with its output streams redirected into two files in the run's
 * folder, polls for its end, and reads the files back into a Finished. pid_ and waited_ carry the
 * state between calls: once Wait has reaped the child, Signal and the destructor leave the pid
 * alone, because the system may hand that number to another process. The free functions are the
 * polling, /proc and file helpers that the tests use around such a run.
 */
#include "host_process.hpp"

#include "temp_folder.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace batch_test {

namespace fs = std::filesystem;

HostProcess::HostProcess(const fs::path& folder, const std::vector<std::string>& args, const Options& options)
    : outFile_(folder / ".host-stdout"), errFile_(folder / ".host-stderr") {
  pid_ = ::fork();
  // The parent leaves here, also when fork failed with -1. All below runs in the child, which ends
  // in execv or _exit and so never returns into the test program.
  if (pid_ != 0) return;
  if (::chdir(folder.c_str()) != 0) _exit(127);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  for (const auto& [name, value] : options.environment) ::setenv(name.c_str(), value.c_str(), 1);
  const int in = ::open("/dev/null", O_RDONLY);
  const int out = ::open(outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) _exit(127);
  // As a shell starts a program: the usual signals at their defaults,
  // none blocked; SIGINT ignored when asked.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD}) ::signal(s, SIG_DFL);
  // An ignored signal stays ignored across execv, so the program starts out with this setting.
  if (options.ignoreInterrupts) ::signal(SIGINT, SIG_IGN);
  std::vector<std::string> argv = {QUILLET_HOST_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  // raw points into the strings of argv, so argv must not change from here on.
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  ::execv(raw[0], raw.data());
  _exit(127);
}

HostProcess::~HostProcess() {
  // Neither a running process nor a zombie may outlive the object.
  if (pid_ > 0 && !waited_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

void HostProcess::Signal(int signal) const {
  if (pid_ > 0 && !waited_) ::kill(pid_, signal);
}

bool HostProcess::StillRunningAfter(std::chrono::milliseconds time) {
  std::this_thread::sleep_for(time);
  int status = 0;
  return ::waitpid(pid_, &status, WNOHANG) == 0;
}

Finished HostProcess::Wait(std::chrono::seconds limit) {
  Finished finished;
  if (pid_ <= 0) return finished;
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (true) {
    const pid_t got = ::waitpid(pid_, &status, WNOHANG);
    if (got == pid_) break;
    if (got < 0) return finished;
    // The loop goes on after the kill: a later waitpid reaps the child, and the result then says
    // signal 9, exit 137.
    if (std::chrono::steady_clock::now() > until) ::kill(pid_, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  waited_ = true;
  if (WIFSIGNALED(status)) {
    finished.signal = WTERMSIG(status);
    // SIGTERM (15) gives 143. A program that itself exits with 143 leaves signal at 0, which tells
    // the two apart.
    finished.exit = 128 + finished.signal;
  } else {
    finished.exit = WEXITSTATUS(status);
  }
  finished.out = ReadFile(outFile_);
  finished.err = ReadFile(errFile_);
  return finished;
}

Finished RunHost(const fs::path& folder, const std::vector<std::string>& args, const HostProcess::Options& options) {
  HostProcess process(folder, args, options);
  return process.Wait();
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    // Checked after the condition, so even a zero limit tests the condition once.
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::vector<pid_t> RunProcessesWith(const std::string& word) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string command = ReadFile(entry.path() / "cmdline");
    // The arguments in cmdline end in NUL bytes; as spaces they let " run " match a whole
    // argument.
    for (char& c : command) {
      if (c == '\0') c = ' ';
    }
    if (command.find(" run ") != std::string::npos && command.find(word) != std::string::npos) {
      found.push_back(static_cast<pid_t>(std::stol(name)));
    }
  }
  return found;
}

std::string ReadFile(const fs::path& path) { return profile_test::ReadBytes(path.string()); }

void WriteFile(const fs::path& path, const std::string& text) { profile_test::WriteBytes(path.string(), text); }

std::vector<std::string> TemporaryFiles(const fs::path& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".tmp") found.push_back(entry.path().string());
  }
  return found;
}

}  // namespace batch_test
