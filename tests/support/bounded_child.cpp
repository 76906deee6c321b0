/*
 * Forks a child that runs the piece while a second thread polls its memory and the clock. The
 * child answers by two routes: its exit code tells how it ended, and a pipe carries the peak
 * growth, a newline and the piece's text. The parent drains the pipe, reaps the child and joins
 * both into a ChildRun, which stays Failed unless they show another end.
 */
#include "bounded_child.hpp"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace test_support {
namespace {

constexpr int kOverMemory = 101;
constexpr int kOverTime = 102;
constexpr int kCannotWatch = 103;

// Resident memory now, in KiB.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  // statm counts pages: 2560 resident pages of 4096 bytes are 10240 KiB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

bool WriteAll(int fd, const std::string& bytes) {
  // One write may take only part of the bytes, so the next goes on from there.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

[[noreturn]] void RunChild(const std::function<std::string()>& piece, long ceilingKiB, double seconds, int out) {
  // Memory the parent freed but kept would be taken again unseen: it is
  // given back first. A child's peak starts as its parent's; from here it
  // is what it holds now.
  malloc_trim(0);
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  const long start = ResidentKiB();
  // A peak still more than 1 MiB above the present size was not reset, and growth measured from it
  // would include the parent's.
  if (start <= 0 || PeakKiB() > start + 1024) _exit(kCannotWatch);
  std::atomic<bool> done{false};
  std::thread watch([&] {
    const auto began = std::chrono::steady_clock::now();
    while (!done) {
      // _exit ends the whole process from this thread, whatever the piece is doing.
      if (ResidentKiB() - start > ceilingKiB) _exit(kOverMemory);
      if (std::chrono::steady_clock::now() - began > std::chrono::duration<double>(seconds)) _exit(kOverTime);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const std::string text = piece();
  done = true;
  watch.join();
  const long growth = PeakKiB() - start;
  // Catches a spike that came and went between two polls.
  if (growth > ceilingKiB) _exit(kOverMemory);
  _exit(WriteAll(out, std::to_string(growth) + "\n" + text) ? 0 : 1);
}

}  // namespace

ChildRun RunBounded(const std::function<std::string()>& piece, long memoryCeilingKiB, double secondsCeiling) {
  ChildRun run;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return run;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return run;
  }
  if (child == 0) {
    close(pipeEnds[0]);
    RunChild(piece, memoryCeilingKiB, secondsCeiling, pipeEnds[1]);
  }
  // While the parent held this end open, read would never report the end of the pipe.
  close(pipeEnds[1]);
  std::string said;
  char buffer[4096];
  // Read before waitpid: a child whose text overfills the pipe blocks in write until it is
  // drained.
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == kOverMemory) run.end = ChildRun::End::OverMemory;
  if (code == kOverTime) run.end = ChildRun::End::OverTime;
  const std::size_t line = said.find('\n');
  // Only the first newline splits: "12\na\nb" gives a growth of 12 and the text "a\nb".
  if (code == 0 && line != std::string::npos) {
    run.end = ChildRun::End::Finished;
    run.peakGrowthKiB = std::stol(said.substr(0, line));
    run.text = said.substr(line + 1);
  }
  return run;
}

std::string Describe(const ChildRun& run) {
  switch (run.end) {
    case ChildRun::End::Finished:
      return "finished, its peak " + std::to_string(run.peakGrowthKiB) + " KiB over its start";
    case ChildRun::End::OverMemory: return "stopped: its memory grew past the ceiling";
    case ChildRun::End::OverTime: return "stopped: it ran past the time ceiling";
    case ChildRun::End::Failed: break;
  }
  return "failed (crashed, or its memory could not be watched)";
}

}  // namespace test_support
