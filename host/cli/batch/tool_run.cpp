/*
 * Starts a program with its output and error streams on pipes, drains both through ReadBoth and
 * only then waits for it to end. That order matters, since a child blocked on a full pipe would
 * never exit.
 */
#include "batch/tool_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace quillet_host::batch {
namespace {

// A tool's output is a few lines; more than this is not kept.
constexpr std::size_t kMostKept = 4 * 1024 * 1024;

void ReadBoth(int out, int err, ToolResult& result) {
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::string* texts[2] = {&result.out, &result.err};
  char buffer[16 * 1024];
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    // Both pipes are watched together; reading one to its end first could leave the child stuck
    // writing to the other.
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        fds[i].fd = -1;  // poll leaves a negative descriptor alone
        continue;
      }
      // Text past the limit is still read but dropped, so the tool never blocks. The kept text may
      // pass the limit by less than one buffer.
      if (texts[i]->size() < kMostKept) texts[i]->append(buffer, static_cast<std::size_t>(got));
    }
  }
}

}  // namespace

ToolResult RunTool(const std::vector<std::string>& words) {
  ToolResult result;
  int outPipe[2], errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0) {
    result.err = std::strerror(errno);
    return result;
  }
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    result.err = std::strerror(errno);
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // The spawn call returns its error number directly instead of setting errno.
  const int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  // The parent's write ends are closed by now; with one still open, ReadBoth would never see the
  // end of that stream.
  if (failed == 0) {
    result.started = true;
    ReadBoth(outPipe[0], errPipe[0], result);
  } else {
    result.err = std::strerror(failed);
  }
  ::close(outPipe[0]);
  ::close(errPipe[0]);
  if (failed != 0) return result;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return result;
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace quillet_host::batch
