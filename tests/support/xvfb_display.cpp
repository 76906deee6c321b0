/*
 * Runs an X server as a child process and runs tools against it, both through posix_spawnp. Start
 * reads the display number from a pipe and builds name_ from it; RunTool puts that name into the
 * tool's environment and collects its output through a second pipe. So a display has to be started
 * before a tool can reach it. Stop ends and reaps the server, and Start calls it first, so one
 * object holds at most one server.
 */
#include "xvfb_display.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

extern char** environ;

namespace quillet::test {

namespace {

constexpr int kStartSeconds = 10;

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream folders(path);
  std::string folder;
  std::error_code ec;
  while (std::getline(folders, folder, ':')) {
    // With ec given, a folder that cannot be examined counts as no match instead of throwing.
    if (!folder.empty() && std::filesystem::exists(std::filesystem::path(folder) / program, ec)) return true;
  }
  return false;
}

// argv as the C calls want it; the strings must outlive the result.
std::vector<char*> CArguments(const std::vector<std::string>& argv) {
  std::vector<char*> c;
  for (const auto& a : argv) c.push_back(const_cast<char*>(a.c_str()));
  // The spawn calls take no count; they find the end of the list by this null pointer.
  c.push_back(nullptr);
  return c;
}

}  // namespace

bool XvfbDisplay::Installed() { return OnPath("Xvfb"); }
bool XvfbDisplay::ToolInstalled(const std::string& tool) { return OnPath(tool); }

bool XvfbDisplay::Start(int width, int height) {
  Stop();
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    error_ = "cannot make a pipe";
    return false;
  }
  fcntl(pipeFds[1], F_SETFD, 0);  // the server's end, and only that, goes to the server
  // Xvfb writes the display number it chose to this descriptor once it
  // accepts connections: no guessing of free numbers, no race with others.
  const std::vector<std::string> argv{"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                                      std::to_string(width) + "x" + std::to_string(height) + "x24",
                                      "-nolisten", "tcp", "-noreset"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args = CArguments(argv);
  const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go, or the read below would never see end of file if
  // the server died early.
  close(pipeFds[1]);
  if (spawned != 0) {
    // Marks that there is no child, so that a later Stop does nothing.
    pid_ = -1;
    close(pipeFds[0]);
    error_ = "cannot start Xvfb";
    return false;
  }

  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    // Waiting in slices of 100 ms lets the loop look at the deadline again while the server is
    // silent. The number is read byte by byte up to the newline: "7\n" gives number "7" and name_
    // ":7".
    pollfd p{pipeFds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    const ssize_t n = read(pipeFds[0], &c, 1);
    if (n <= 0) break;
    if (c == '\n') break;
    number += c;
  }
  close(pipeFds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not tell its display number";
    Stop();
    return false;
  }
  name_ = ":" + number;
  return true;
}

void XvfbDisplay::Stop() {
  // This test matters beyond saving work: kill with -1 would signal every process the user may
  // signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Reaps the child, which would otherwise stay as a zombie until the test process ends.
  waitpid(pid_, &status, 0);
  pid_ = -1;
  name_.clear();
}

std::string RunTool(const XvfbDisplay& display, const std::vector<std::string>& argv, int* status) {
  // Set first, so that the early return and a failed spawn both report -1.
  if (status != nullptr) *status = -1;
  int pipeFds[2];
  if (argv.empty() || pipe2(pipeFds, O_CLOEXEC) != 0) return {};
  // The environment is made here, not in the child: tests call this from a
  // second thread while the first one runs windows.
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    // Drops an inherited DISPLAY so that the one appended below is the only one. The match counts
    // at position 0 only: "DISPLAY=:0" is dropped, "XDISPLAY=:0" is kept.
    if (std::string(*e).rfind("DISPLAY=", 0) != 0) environment.emplace_back(*e);
  }
  environment.push_back("DISPLAY=" + display.name());
  std::vector<char*> envp = CArguments(environment);
  std::vector<char*> args = CArguments(argv);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // Reading ends only when every write end is closed, this one included.
  close(pipeFds[1]);
  std::string out;
  if (spawned == 0) {
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int raw = 0;
  // Waited for only after the output is drained: a tool that filled the pipe would otherwise block
  // and never exit.
  if (spawned == 0 && waitpid(pid, &raw, 0) == pid && status != nullptr) {
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  return out;
}

}  // namespace quillet::test
