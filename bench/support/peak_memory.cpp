// bench_peak_memory REPORT COMMAND [ARG ...]: runs COMMAND and writes its
// peak resident memory (kilobytes) and its exit status to the file REPORT.
//
// A benchmark cannot read a child's peak from its own wait: the kernel
// counts into a process's peak the memory of the process it was started
// from (the benchmark itself, holding its data). Started from this small
// program, by fork and exec, the command's peak is its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_peak_memory REPORT COMMAND [ARG ...]\n");
    return 2;
  }
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return 1;
  std::FILE* report = std::fopen(argv[1], "w");
  if (report == nullptr) return 1;
  std::fprintf(report, "%ld %d\n", usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128);
  return std::fclose(report) == 0 ? 0 : 1;
}
