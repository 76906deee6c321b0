/*
 * Starts programs with posix_spawnp, drains their output through a pipe, and takes exit status and
 * processor time from wait4. MeasuredChild builds on RunChild: it puts the peak-memory launcher in
 * front of the command and reads the figures back from a temporary report file.
 */
#include "child_process.hpp"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

extern char** environ;

namespace bench {

ChildRun RunChild(const std::vector<std::string>& args, bool errorsToo) {
  ChildRun run;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  if (errorsToo) posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its own write end before reading; while that stayed open, read would never
  // see end of file and the loop would hang.
  close(pipeEnds[1]);
  if (spawned == 0) {
    // Draining before wait4 keeps a child that prints more than the pipe holds from blocking
    // forever.
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  close(pipeEnds[0]);
  return run;
}

ChildRun MeasuredChild(const std::vector<std::string>& args) {
  const std::string report = "/tmp/bench-peak-memory-" + std::to_string(getpid());
  std::vector<std::string> through{BENCH_PEAK_MEMORY_PATH, report};
  through.insert(through.end(), args.begin(), args.end());
  ChildRun run = RunChild(through);
  long kilobytes = 0;
  int status = -1;
  if (std::FILE* file = std::fopen(report.c_str(), "r")) {
    if (std::fscanf(file, "%ld %d", &kilobytes, &status) != 2) status = -1;
    std::fclose(file);
  }
  std::remove(report.c_str());
  // The launcher exits with 0 even when the command failed, so the reported status must be 0 as
  // well.
  run.ok = run.ok && status == 0;
  run.peakBytes = static_cast<double>(kilobytes) * 1024.0;
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // An even count gives the upper middle value: 1, 2, 3, 4 picks index 2, so 3.
  return values[values.size() / 2];
}

}  // namespace bench
