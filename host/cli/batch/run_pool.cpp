#include "batch/run_pool.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

#include "batch/run_log.hpp"
#include "platform/interrupts.hpp"

extern char** environ;

namespace quillet_host::batch {
namespace {

using Clock = std::chrono::steady_clock;

extern "C" void OnChildEnded(int) {
  // Nothing to do here: the signal only wakes the pool's wait.
}

// The pool waits in ppoll, the one place where the signals it acts on are
// let through; everywhere else they wait, so that none comes between a look
// at the interrupt and the wait, and none is missed.
class WaitSignals {
 public:
  WaitSignals() {
    sigset_t block;
    sigemptyset(&block);
    for (const int signal : kSignals) sigaddset(&block, signal);
    pthread_sigmask(SIG_BLOCK, &block, &before_);
    waitMask_ = before_;
    for (const int signal : kSignals) sigdelset(&waitMask_, signal);
    struct sigaction child {};
    child.sa_handler = &OnChildEnded;
    sigemptyset(&child.sa_mask);
    child.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigaction(SIGCHLD, &child, &childBefore_);
    platform::NoteInterruptSignals();
  }
  ~WaitSignals() {
    sigaction(SIGCHLD, &childBefore_, nullptr);
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  WaitSignals(const WaitSignals&) = delete;
  WaitSignals& operator=(const WaitSignals&) = delete;

  const sigset_t& waitMask() const { return waitMask_; }
  // The mask the batch was started with, for its runs.
  const sigset_t& runMask() const { return before_; }

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGCHLD};
  sigset_t before_{};
  sigset_t waitMask_{};
  struct sigaction childBefore_ {};
};

// A descriptor closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Running {
  std::size_t run = 0;
  pid_t pid = -1;
  Descriptor out, err;  // the read ends of its standard output and error
  std::unique_ptr<RunLog> log;
  Clock::time_point start;
  int signalSent = 0;
};

// The file actions and attributes of a run's start, released however it goes.
struct SpawnSetup {
  posix_spawn_file_actions_t actions{};
  posix_spawnattr_t attributes{};
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Starts `words` with its output streams into pipes; the pid, or -1 with errno.
pid_t Spawn(const PoolSettings& settings, const std::vector<std::string>& words, const sigset_t& mask,
            Descriptor& out, Descriptor& err) {
  int outPipe[2], errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0) return -1;
  Descriptor outRead(outPipe[0]), outWrite(outPipe[1]);
  if (::pipe2(errPipe, O_CLOEXEC) != 0) return -1;
  Descriptor errRead(errPipe[0]), errWrite(errPipe[1]);
  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions, outWrite.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&setup.actions, errWrite.get(), STDERR_FILENO);
  // The run takes the usual signals as a program started from a shell
  // does, whatever the batch does with them.
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  posix_spawnattr_setsigmask(&setup.attributes, &mask);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (settings.ownProcessGroups) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&setup.attributes, 0);
  }
  posix_spawnattr_setflags(&setup.attributes, flags);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = ::posix_spawn(&pid, settings.host.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
  if (failed != 0) {
    errno = failed;
    return -1;
  }
  ::fcntl(outRead.get(), F_SETFL, O_NONBLOCK);
  ::fcntl(errRead.get(), F_SETFL, O_NONBLOCK);
  out = std::move(outRead);
  err = std::move(errRead);
  return pid;
}

// Reads what is there of one stream of a run into its log; the stream is
// closed at its end.
void ReadStream(Descriptor& stream, RunLog& log, bool errorOutput) {
  char buffer[64 * 1024];
  while (stream.get() >= 0) {
    const ssize_t got = ::read(stream.get(), buffer, sizeof buffer);
    if (got > 0) {
      log.Add(std::string_view(buffer, static_cast<std::size_t>(got)), errorOutput);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    stream.Close();  // its end, or an error that ends it
  }
}

void Signal(Running& running, int signal, bool ownGroup) {
  // A run not yet waited for keeps its process id, and the group its id.
  ::kill(ownGroup ? -running.pid : running.pid, signal);
  running.signalSent = signal;
}

RunOutcome OutcomeOf(int status, double seconds, const RunLog& log) {
  RunOutcome outcome;
  if (WIFSIGNALED(status)) {
    outcome.ending = RunOutcome::Ending::Signalled;
    outcome.code = WTERMSIG(status);
  } else {
    outcome.code = WEXITSTATUS(status);
  }
  outcome.seconds = seconds;
  if (!outcome.succeeded()) outcome.firstError = log.errorLines().Chosen();
  return outcome;
}

class Pool {
 public:
  Pool(const std::vector<BatchRun>& runs, const PoolSettings& settings, const PoolEvents& events)
      : runs_(runs), settings_(settings), events_(events) {
    result_.outcomes.resize(runs.size());
  }

  PoolResult Run() {
    const WaitSignals signals;
    while (true) {
      LookForInterrupt();
      while (result_.interrupt == 0 && running_.size() < settings_.jobs && next_ < runs_.size()) {
        Start(next_++, signals.runMask());
      }
      if (running_.empty()) break;
      Wait(signals.waitMask());
      Reap();
      if (events_.tick) events_.tick();
    }
    return std::move(result_);
  }

 private:
  void Warn(const std::string& text) {
    if (events_.warn) events_.warn(text);
  }

  void LookForInterrupt() {
    const int signal = platform::PendingInterrupt();
    if (signal != 0 && result_.interrupt == 0) {
      result_.interrupt = signal;
      killAt_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(settings_.graceSeconds));
      for (auto& running : running_) Signal(*running, SIGTERM, settings_.ownProcessGroups);
    }
    if (killAt_ && Clock::now() >= *killAt_) {
      for (auto& running : running_) {
        if (running->signalSent != SIGKILL) Signal(*running, SIGKILL, settings_.ownProcessGroups);
      }
    }
  }

  void Start(std::size_t index, const sigset_t& mask) {
    const BatchRun& run = runs_[index];
    auto running = std::make_unique<Running>();
    running->run = index;
    running->log = std::make_unique<RunLog>(settings_.logFolder + "/" + run.name + ".log");
    std::string error;
    if (!running->log->Open(error)) Warn(error);
    running->start = Clock::now();
    running->pid = Spawn(settings_, RunCommand(settings_, run), mask, running->out, running->err);
    if (running->pid < 0) {
      RunOutcome outcome;
      outcome.code = 127;
      outcome.firstError = "quillet-host: cannot start " + settings_.host + ": " + std::strerror(errno);
      running->log->Finish(error);
      Finished(index, outcome);
      return;
    }
    if (events_.started) events_.started(index);
    running_.push_back(std::move(running));
  }

  void Wait(const sigset_t& mask) {
    std::vector<pollfd> fds;
    std::vector<std::pair<Running*, bool>> owners;  // and whether it is the error stream
    for (auto& running : running_) {
      if (running->out.get() >= 0) {
        fds.push_back({running->out.get(), POLLIN, 0});
        owners.emplace_back(running.get(), false);
      }
      if (running->err.get() >= 0) {
        fds.push_back({running->err.get(), POLLIN, 0});
        owners.emplace_back(running.get(), true);
      }
    }
    // A second at most: the progress line's clock, and the end of the grace.
    auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::seconds(1));
    if (killAt_) {
      wait = std::min(wait, std::max(std::chrono::nanoseconds(0),
                                     std::chrono::duration_cast<std::chrono::nanoseconds>(*killAt_ - Clock::now())));
    }
    timespec timeout{static_cast<time_t>(wait.count() / 1000000000), static_cast<long>(wait.count() % 1000000000)};
    const int ready = ::ppoll(fds.data(), fds.size(), &timeout, &mask);
    if (ready <= 0) return;  // a signal, or the time is up
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      auto [running, errorOutput] = owners[i];
      ReadStream(errorOutput ? running->err : running->out, *running->log, errorOutput);
    }
  }

  void Reap() {
    for (std::size_t i = 0; i < running_.size();) {
      Running& running = *running_[i];
      int status = 0;
      const pid_t waited = ::waitpid(running.pid, &status, WNOHANG);
      if (waited == 0 || (waited < 0 && errno == EINTR)) {
        ++i;
        continue;
      }
      const double seconds = std::chrono::duration<double>(Clock::now() - running.start).count();
      // What it wrote before it ended is in the pipes; whatever it left
      // running that holds them open is not waited for.
      ReadStream(running.out, *running.log, false);
      ReadStream(running.err, *running.log, true);
      running.out.Close();
      running.err.Close();
      std::string error;
      if (!running.log->Finish(error)) Warn(error);
      RunOutcome outcome;
      if (waited < 0) {
        outcome.ending = RunOutcome::Ending::Lost;
        outcome.firstError = std::string("quillet-host: the run cannot be waited for: ") + std::strerror(errno);
      } else {
        outcome = OutcomeOf(status, seconds, *running.log);
      }
      Finished(running.run, outcome);
      running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  void Finished(std::size_t index, const RunOutcome& outcome) {
    result_.outcomes[index] = outcome;
    if (events_.finished) events_.finished(index, outcome);
  }

  const std::vector<BatchRun>& runs_;
  const PoolSettings& settings_;
  const PoolEvents& events_;
  PoolResult result_;
  std::vector<std::unique_ptr<Running>> running_;
  std::size_t next_ = 0;
  std::optional<Clock::time_point> killAt_;
};

}  // namespace

std::vector<std::string> RunCommand(const PoolSettings& settings, const BatchRun& run) {
  std::vector<std::string> words = {settings.host, "run"};
  words.insert(words.end(), settings.runWords.begin(), settings.runWords.end());
  words.insert(words.end(), {"--set", "RUN$=" + run.path, "--set", "OUT$=" + run.stem});
  return words;
}

PoolResult RunPool(const std::vector<BatchRun>& runs, const PoolSettings& settings, const PoolEvents& events) {
  return Pool(runs, settings, events).Run();
}

}  // namespace quillet_host::batch
