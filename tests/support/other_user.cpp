/*
 * Forks a child that drops root, runs the body and writes its string to a pipe; the parent reads
 * that, then checks the exit status.
 */
#include "other_user.hpp"

#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

namespace profile_test {

std::optional<std::string> RunAsNobody(const std::function<std::string()>& body) {
  if (::geteuid() != 0) return std::nullopt;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(pipeEnds[0]);
    const gid_t group = kNobody;
    // Groups change before the user, since setuid takes away the right to change them.
    if (::setgroups(1, &group) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    const std::string answer = body();
    const char* at = answer.data();
    for (std::size_t left = answer.size(); left > 0;) {
      const ssize_t n = ::write(pipeEnds[1], at, left);
      if (n <= 0) ::_exit(4);
      at += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string answer;
  char buffer[4096];
  // Reading comes before waitpid: a child with more output than the pipe holds would otherwise
  // block in write and never exit.
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  // Exit 3 or 4 discards even a partly received answer.
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return answer;
}

}  // namespace profile_test
