/*
 * Brings up munged, slurmctld and slurmd in a fresh folder under /tmp and takes them down again.
 * Start keeps a fixed order: key, munged, its socket, slurm.conf, the two Slurm daemons, then
 * polling sinfo until the node is idle. Daemon records each child in daemons_, Output runs a
 * client program against conf_, and the destructor walks daemons_ backwards. When Start fails it
 * leaves the reason in failure_, the constructor adds the logs, and the destructor still stops
 * whatever had started.
 */
#include "one_node_slurm.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host_process.hpp"

namespace batch_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrograms[] = {"munged", "slurmctld", "slurmd", "sbatch", "squeue", "scancel", "sinfo"};

// A program of the cluster: on PATH, or in the system folders the daemons
// are installed in.
std::optional<std::string> Find(const std::string& name) {
  std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  // Appended, so a program on PATH wins over one in the system folders.
  path += ":/usr/sbin:/sbin:/usr/bin";
  for (std::size_t at = 0; at <= path.size();) {
    std::size_t end = path.find(':', at);
    if (end == std::string::npos) end = path.size();
    const fs::path candidate = fs::path(path.substr(at, end - at)) / name;
    // An empty piece, as between the colons of "a::b", yields a candidate without a parent folder
    // and is passed over.
    if (!candidate.parent_path().empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    at = end + 1;
  }
  return std::nullopt;
}

// A port on the loopback address that nothing listens on now.
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  // The zeroed address asks for port 0, which lets the kernel choose a free one; getsockname reads
  // the choice back. The result is 0 when either call fails.
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(s);
  return port;
}

std::string ShortHostName() {
  // One byte less than the buffer is offered below, so a name that fills it still ends in a zero.
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  std::string text = name;
  // "node1.lab" becomes "node1"; without a dot find gives npos and the whole name stays.
  return text.substr(0, text.find('.'));
}

// Runs `command` (a shell command of the test's own making) with SLURM_CONF
// set; what it printed.
std::string Output(const std::string& conf, const std::string& command) {
  // Error output is joined in, so a client's complaint shows up in the text its caller examines.
  // The quotes hold as long as the path has no single quote, which the mkdtemp pattern in Start
  // ensures.
  const std::string line = "SLURM_CONF='" + conf + "' " + command + " 2>&1";
  std::string text;
  if (std::FILE* pipe = ::popen(line.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
    ::pclose(pipe);
  }
  return text;
}

}  // namespace

std::optional<std::string> OneNodeSlurm::Missing() {
  for (const char* program : kPrograms) {
    if (!Find(program)) {
      return std::string("slurm-wlm and munge are not installed here (no ") + program +
             "); scripts/setup installs them";
    }
  }
  return std::nullopt;
}

OneNodeSlurm::OneNodeSlurm() {
  if (!Start()) failure_ += "\n" + Logs();
}

// Starts words[0], a full path since execv does not search PATH, with both output streams going to
// `log`. Only the parent returns; it notes the pid in daemons_, whose order the destructor relies
// on.
pid_t OneNodeSlurm::Daemon(const std::vector<std::string>& words, const std::string& log) {
  const pid_t pid = ::fork();
  if (pid != 0) {
    if (pid > 0) daemons_.push_back(pid);
    return pid;
  }
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  const int in = ::open("/dev/null", O_RDONLY);
  if (out < 0 || in < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) _exit(127);
  ::setenv("SLURM_CONF", conf_.c_str(), 1);
  std::vector<std::string> argv = words;
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  ::execv(raw[0], raw.data());
  _exit(127);
}

bool OneNodeSlurm::Start() {
  // Short: munged's socket path must fit a socket address.
  char pattern[] = "/tmp/qslurm-XXXXXX";
  // mkdtemp writes the chosen name into the array itself, so the pattern has to be a writable
  // array and not a literal.
  if (::mkdtemp(pattern) == nullptr) {
    failure_ = "no temporary folder";
    return false;
  }
  folder_ = pattern;
  for (const char* sub : {"state", "spool", "log", "run"}) fs::create_directories(folder_ + "/" + sub);
  // munged wants its key private, and the folders above it not writable by others.
  ::chmod(folder_.c_str(), 0755);
  const std::string key = folder_ + "/munge.key";
  {
    std::ifstream random("/dev/urandom", std::ios::binary);
    // A fresh random key for each cluster, so credentials made under another key are not accepted
    // here.
    std::string bytes(1024, '\0');
    random.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    WriteFile(key, bytes);
    ::chmod(key.c_str(), 0400);
  }
  const std::string socket = folder_ + "/run/munge.socket";
  // Find's result is used unchecked, so a cluster may only be made after Missing() returned
  // nothing. Staying in the foreground matters as well: a daemon that detached would leave
  // daemons_ with the pid of a process already gone.
  Daemon({*Find("munged"), "--foreground", "--force", "--key-file=" + key, "--socket=" + socket,
          "--pid-file=" + folder_ + "/run/munged.pid", "--log-file=" + folder_ + "/log/munged.log",
          "--seed-file=" + folder_ + "/run/munged.seed"},
         folder_ + "/log/munged.out");
  // The Slurm daemons authenticate through this socket, so they are started only once it exists.
  if (!WaitFor([&] { return fs::exists(socket); }, std::chrono::seconds(20))) {
    failure_ = "munged did not start";
    return false;
  }
  const std::string host = ShortHostName();
  const long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
  conf_ = folder_ + "/slurm.conf";
  const int controllerPort = FreePort();
  // The first port was released again before this call, so the kernel may offer the same number
  // twice; the loop below draws until they differ.
  int nodePort = FreePort();
  while (nodePort == controllerPort) nodePort = FreePort();
  WriteFile(conf_, "ClusterName=quillettest\n"
                   "SlurmctldHost=" + host + "(127.0.0.1)\n"
                   "SlurmctldPort=" + std::to_string(controllerPort) + "\n"
                   "SlurmdPort=" + std::to_string(nodePort) + "\n"
                   "AuthType=auth/munge\n"
                   "CredType=cred/munge\n"
                   "AuthInfo=socket=" + socket + "\n"
                   "SlurmUser=root\n"
                   "SlurmdUser=root\n"
                   "StateSaveLocation=" + folder_ + "/state\n"
                   "SlurmdSpoolDir=" + folder_ + "/spool\n"
                   "SlurmctldPidFile=" + folder_ + "/run/slurmctld.pid\n"
                   "SlurmdPidFile=" + folder_ + "/run/slurmd.pid\n"
                   "SlurmctldLogFile=" + folder_ + "/log/slurmctld.log\n"
                   "SlurmdLogFile=" + folder_ + "/log/slurmd.log\n"
                   "ProctrackType=proctrack/linuxproc\n"
                   "TaskPlugin=task/none\n"
                   "SchedulerType=sched/builtin\n"
                   "SelectType=select/cons_tres\n"
                   "SelectTypeParameters=CR_CPU\n"
                   "ReturnToService=2\n"
                   "MpiDefault=none\n"
                   "JobAcctGatherType=jobacct_gather/none\n"
                   "AccountingStorageType=accounting_storage/none\n"
                   "JobCompType=jobcomp/none\n"
                   "KillWait=5\n"
                   "NodeName=" + host + " NodeAddr=127.0.0.1 CPUs=" + std::to_string(cpus) + " State=UNKNOWN\n"
                   "PartitionName=main Nodes=" + host + " Default=YES MaxTime=INFINITE State=UP\n");
  Daemon({*Find("slurmctld"), "-D", "-c", "-f", conf_}, folder_ + "/log/slurmctld.out");
  Daemon({*Find("slurmd"), "-D", "-f", conf_}, folder_ + "/log/slurmd.out");
  std::string states;
  if (!WaitFor([&] {
        // Kept outside the lambda so that the failure message can quote the last answer. An error
        // text from sinfo does not begin with "idle" either, so the wait goes on while the
        // controller is still coming up.
        states = Output(conf_, *Find("sinfo") + " --noheader --format=%T");
        return states.rfind("idle", 0) == 0;
      },
               std::chrono::seconds(60))) {
    failure_ = "the node did not come up: sinfo says " + states;
    return false;
  }
  return true;
}

// Without the header an empty text means no jobs; an error message from squeue counts as not
// empty.
std::string OneNodeSlurm::Queue() const { return Output(conf_, *Find("squeue") + " --noheader"); }

std::string OneNodeSlurm::Logs() const {
  std::string text;
  for (const char* log : {"munged.out", "slurmctld.out", "slurmd.out", "slurmctld.log", "slurmd.log"}) {
    text += std::string("== ") + log + "\n" + ReadFile(folder_ + "/log/" + log);
  }
  return text;
}

OneNodeSlurm::~OneNodeSlurm() {
  // Nothing of the test's keeps running once its cluster is gone.
  if (failure_.empty() && !conf_.empty()) {
    // Jobs are cancelled while the daemons still run, since scancel needs the controller and
    // ending a job needs slurmd. A cluster that never came up skips this.
    Output(conf_, *Find("scancel") + " --user=root");
    WaitFor([&] { return Queue().empty(); }, std::chrono::seconds(30));
  }
  // slurmd first, then the controller, then munged they both speak through.
  for (auto it = daemons_.rbegin(); it != daemons_.rend(); ++it) {
    ::kill(*it, SIGTERM);
    int status = 0;
    // The condition itself reaps the daemon, so once it has held there must be no second waitpid
    // for that pid. After 20 seconds SIGKILL follows, and the blocking wait after it can count on
    // an end.
    const bool ended = WaitFor([&] { return ::waitpid(*it, &status, WNOHANG) == *it; }, std::chrono::seconds(20));
    if (!ended) {
      ::kill(*it, SIGKILL);
      ::waitpid(*it, &status, 0);
    }
  }
  if (!folder_.empty()) {
    // The overload with an error code does not throw on a file it cannot remove, as a destructor
    // must not.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
}

}  // namespace batch_test
