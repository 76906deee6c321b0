// quillet-host batch on this machine: each run its own process, the
// summary of every run (a bad one among them), a crash that ends one run
// alone, Ctrl-C, and a command line that cannot be run.
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "four_runs.hpp"
#include "host_process.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using batch_test::Finished;
using batch_test::HostProcess;

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(LocalBatch, FourRunsWithABadOneSummarizeEveryRun) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  const std::vector<std::string> runs = batch_test::WriteFourRuns(folder);
  const Finished finished = batch_test::RunHost(
      folder, Joined({"batch", "peaks.mac"}, Joined(runs, {"-j", "2", "--out", "out", "--summary", "summary.csv"})));
  EXPECT_EQ(finished.exit, 1) << finished.err;
  EXPECT_EQ(batch_test::WithoutSeconds(batch_test::ReadFile(folder / "summary.csv")),
            batch_test::FourRunsSummary(folder));
  // The table says the same, and how many ran.
  EXPECT_TRUE(std::regex_search(finished.out, std::regex("\nruns/c\\.csv +1 +[0-9]+\\.[0-9]{3}  peaks\\.mac:" +
                                                        std::to_string(batch_test::LoadLine()) +
                                                        ": error: LOADCGRAM: .*/runs/c\\.csv:2: expected 3 values, "
                                                        "found 2\n")))
      << finished.out;
  EXPECT_NE(finished.out.find("4 runs: 3 succeeded, 1 failed, in "), std::string::npos) << finished.out;
  // One plain line per finished run where no terminal reads them.
  for (const std::string& run : runs) EXPECT_NE(finished.err.find("] " + run + ": "), std::string::npos) << run;
  EXPECT_NE(finished.err.find("] runs/c.csv: failed (1), "), std::string::npos) << finished.err;
  // The good runs' outputs, each at its own OUT$, and every run's log.
  const std::string peaks = "peak,rt_min,area\n1,1,150.5\n2,2,300\n";
  EXPECT_EQ(batch_test::ReadFile(folder / "out/a-peaks.csv"), peaks);
  EXPECT_EQ(batch_test::ReadFile(folder / "out/b-peaks.csv"), peaks);
  EXPECT_EQ(batch_test::ReadFile(folder / "out" / (std::string(batch_test::kRisky) + "-peaks.csv")), peaks);
  EXPECT_FALSE(fs::exists(folder / "out/c-peaks.csv"));
  EXPECT_EQ(batch_test::ReadFile(folder / "out/logs/a.log"), "2 peaks\n");
  EXPECT_NE(batch_test::ReadFile(folder / "out/logs/c.log").find("expected 3 values, found 2"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "pwned"));
  EXPECT_EQ(batch_test::TemporaryFiles(folder), std::vector<std::string>{});
}

// A list of runs: blank lines and comments left out, CRLF line ends, paths
// taken from the list's own folder.
TEST(LocalBatch, RunsFromAList) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  batch_test::WriteFourRuns(folder);
  batch_test::WriteFile(folder / "runs/list.txt", "# today's runs\r\na.csv\r\n\r\n" + (folder / "runs/b.csv").string() +
                                                      "\r\n");
  const Finished finished = batch_test::RunHost(
      folder, {"batch", "peaks.mac", "--runs", "runs/list.txt", "--out", "out", "--summary", "s.csv", "-j1"});
  EXPECT_EQ(finished.exit, 0) << finished.err;
  EXPECT_EQ(batch_test::WithoutSeconds(batch_test::ReadFile(folder / "s.csv")),
            "run,status,first_error\na.csv,0,\n" + (folder / "runs/b.csv").string() + ",0,\n");
  EXPECT_TRUE(fs::exists(folder / "out/a-peaks.csv"));
  EXPECT_TRUE(fs::exists(folder / "out/b-peaks.csv"));
}

// A run that crashes is reported by its signal; the others go on.
TEST(LocalBatch, ACrashEndsThatRunAlone) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  batch_test::WriteFourRuns(folder);
  // The run named "crash" waits to be killed; the others finish at once.
  batch_test::WriteFile(folder / "wait.mac",
                        "IF INSTR(RUN$, \"crash\") > 0 THEN\n  WHILE 1\n  ENDWHILE\nENDIF\nPRINT \"done\"\n");
  batch_test::WriteFile(folder / "runs/crash.csv", "");
  HostProcess batch(folder, {"batch", "wait.mac", "runs/a.csv", "runs/crash.csv", "runs/b.csv", "-j", "3", "--summary",
                             "s.csv"});
  std::vector<pid_t> crashing;
  ASSERT_TRUE(batch_test::WaitFor([&] {
    crashing = batch_test::RunProcessesWith((folder / "runs/crash.csv").string());
    return !crashing.empty();
  }));
  // The others end meanwhile; then the crash.
  ASSERT_TRUE(batch_test::WaitFor([&] { return fs::exists(folder / "logs/b.log") && fs::exists(folder / "logs/a.log"); }));
  // An abort (a failed assertion): the sanitizer build takes SIGSEGV itself.
  ::kill(crashing[0], SIGABRT);
  const Finished finished = batch.Wait();
  EXPECT_EQ(finished.exit, 1) << finished.err;
  EXPECT_EQ(batch_test::WithoutSeconds(batch_test::ReadFile(folder / "s.csv")),
            "run,status,first_error\nruns/a.csv,0,\nruns/crash.csv,SIGABRT,\nruns/b.csv,0,\n");
  EXPECT_NE(finished.err.find("runs/crash.csv: failed (SIGABRT)"), std::string::npos) << finished.err;
}

// Ctrl-C: no new run starts, the running ones end (they remove what they
// were writing), the summary so far is printed and written, exit 130.
TEST(LocalBatch, CtrlCEndsTheRunningRunsAndSummarizesThem) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  batch_test::WriteFourRuns(folder);
  batch_test::WriteFile(folder / "forever.mac", "OPENOUT r, OUT$ + \".csv\"\nWHILE 1\n  WRITELINE r, \"x\"\nENDWHILE\n");
  HostProcess batch(folder, {"batch", "forever.mac", "runs/a.csv", "runs/b.csv", "runs/c.csv", "-j", "2", "--out",
                             "out", "--summary", "s.csv"});
  ASSERT_TRUE(batch_test::WaitFor([&] {
    return fs::exists(folder / "out/a.csv.~1.tmp") && fs::exists(folder / "out/b.csv.~1.tmp");
  }));
  batch.Signal(SIGINT);
  const Finished finished = batch.Wait();
  EXPECT_EQ(finished.exit, 130) << finished.err;
  const std::string summary = batch_test::WithoutSeconds(batch_test::ReadFile(folder / "s.csv"));
  EXPECT_TRUE(summary == "run,status,first_error\n"
                         "runs/a.csv,143,forever.mac:3: interrupted (SIGTERM)\n"
                         "runs/b.csv,143,forever.mac:3: interrupted (SIGTERM)\n" ||
              summary.find("143,forever.mac:2: interrupted (SIGTERM)") != std::string::npos)
      << summary;
  EXPECT_EQ(summary.find("runs/c.csv"), std::string::npos) << summary;
  EXPECT_NE(finished.out.find("interrupted (SIGINT): 1 run not started"), std::string::npos) << finished.out;
  EXPECT_EQ(batch_test::TemporaryFiles(folder), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(folder / "out/a.csv"));
}

// A run that does not end when asked (its plug-in is in a long command) is
// killed once the grace period is over.
TEST(LocalBatch, ARunThatDoesNotEndIsKilledAfterTheGrace) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  batch_test::WriteFourRuns(folder);
  batch_test::WriteFile(folder / "stall.mac", "PRINT \"stalling\"\nSTALL 60\n");
  HostProcess::Options options;
  options.environment = {{"FAKE_PLUGIN_STALL_NOTE", (folder / "stalling").string()}};
  HostProcess batch(folder, {"batch", "stall.mac", "runs/a.csv", "--grace", "0.5", "--summary", "s.csv", "--plugin",
                             FAKE_PLUGIN_PATH}, options);
  ASSERT_TRUE(batch_test::WaitFor([&] { return fs::exists(folder / "stalling"); }));
  batch.Signal(SIGTERM);
  const Finished finished = batch.Wait(std::chrono::seconds(30));
  EXPECT_EQ(finished.exit, 143) << finished.err;
  EXPECT_EQ(batch_test::WithoutSeconds(batch_test::ReadFile(folder / "s.csv")),
            "run,status,first_error\nruns/a.csv,SIGKILL,\n");
  EXPECT_EQ(batch_test::TemporaryFiles(folder), std::vector<std::string>{});
}

// On a terminal the progress is one line, redrawn in place.
TEST(LocalBatch, ATerminalGetsALiveLine) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  const std::vector<std::string> runs = batch_test::WriteFourRuns(folder);
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) _exit(127);
    std::vector<std::string> argv = Joined({QUILLET_HOST_PATH, "batch", "peaks.mac"}, runs);
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    ::execv(raw[0], raw.data());
    _exit(127);
  }
  std::string screen;
  char buffer[4096];
  for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;) screen.append(buffer, static_cast<std::size_t>(got));
  ::close(terminal);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(screen.find("\r\033[K4 of 4 done, 1 failed, 0 running, 0:0"), std::string::npos) << screen;
  EXPECT_NE(screen.find("runs/c.csv: failed (1): peaks.mac:" + std::to_string(batch_test::LoadLine()) +
                        ": error: LOADCGRAM:"), std::string::npos) << screen;
  // No plain per-run lines there.
  EXPECT_EQ(screen.find("[1/4]"), std::string::npos) << screen;
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* says;
};
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }


class BatchUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(BatchUsage, IsRefusedBeforeAnyRunStarts) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  batch_test::WriteFourRuns(folder);
  fs::create_directories(folder / "other");
  batch_test::WriteFile(folder / "other/a.csv", "");
  const Finished finished = batch_test::RunHost(folder, Joined({"batch"}, GetParam().args));
  EXPECT_EQ(finished.exit, 2);
  EXPECT_NE(finished.err.find(GetParam().says), std::string::npos) << finished.err;
  EXPECT_EQ(finished.out, "");
  EXPECT_FALSE(fs::exists(folder / "a-peaks.csv"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchUsage,
    ::testing::Values(
        UsageCase{"NoRuns", {"peaks.mac"}, "no runs: give them after the macro, or --runs LIST"},
        UsageCase{"RunIsTheBatchs", {"peaks.mac", "runs/a.csv", "--set", "run$=x"}, "RUN$ and OUT$ are set by the batch"},
        UsageCase{"SameName", {"peaks.mac", "runs/a.csv", "other/a.csv"}, "both have the name a"},
        UsageCase{"NoJobs", {"peaks.mac", "runs/a.csv", "-j", "0"}, "-j takes a whole number from 1 to 4096"},
        UsageCase{"SlurmOptionAlone", {"peaks.mac", "runs/a.csv", "--partition", "p"}, "--partition goes with --slurm"},
        UsageCase{"ClashingSbatchOption", {"peaks.mac", "runs/a.csv", "--slurm", "--sbatch=--array=1-3"},
                  "the batch sets the array"},
        UsageCase{"RunOptionChecked", {"peaks.mac", "runs/a.csv", "--lang", "fr"}, "--lang takes en or zh-CN"},
        UsageCase{"UnknownOption", {"peaks.mac", "runs/a.csv", "--fast"}, "unknown option --fast"},
        UsageCase{"MissingList", {"peaks.mac", "--runs", "nothere.txt"}, "--runs nothere.txt: no such file"},
        // A run list holds one name a line: checked before anything is submitted.
        UsageCase{"LineEndForSlurm", {"peaks.mac", "runs/a\nb.csv", "--slurm"}, "has a line end in its name"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
