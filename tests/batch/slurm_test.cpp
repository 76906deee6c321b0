// quillet-host batch --slurm on a one-node Slurm cluster the test starts
// and stops itself: the same four runs, the bad one among them, give the
// same summary as on this machine; Ctrl-C cancels the array.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "four_runs.hpp"
#include "host_process.hpp"
#include "one_node_slurm.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using batch_test::Finished;
using batch_test::HostProcess;

// Gives each test a cluster of its own. options_ hands its slurm.conf to the host processes, and a
// run without options_ does not get it. A test's local objects go before the fixture's members, so
// a host process is ended before its cluster stops.
class SlurmBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip or a failed ASSERT in SetUp keeps the test body from running, so the bodies may use
    // cluster_ unchecked.
    if (auto missing = batch_test::OneNodeSlurm::Missing()) GTEST_SKIP() << *missing;
    cluster_ = std::make_unique<batch_test::OneNodeSlurm>();
    ASSERT_EQ(cluster_->failure(), "");
    options_.environment = {{"SLURM_CONF", cluster_->conf()}};
  }

  std::unique_ptr<batch_test::OneNodeSlurm> cluster_;
  HostProcess::Options options_;
};

// Runs the same arguments twice, first on this machine and then through Slurm, and holds both
// summaries against one expected text. The seconds are taken out first, as they differ from run to
// run.
TEST_F(SlurmBatch, FourRunsWithABadOneSummarizeAsOnThisMachine) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  std::vector<std::string> args = {"batch", "peaks.mac"};
  for (const std::string& run : batch_test::WriteFourRuns(folder)) args.push_back(run);
  std::vector<std::string> local = args, slurm = args;
  local.insert(local.end(), {"--out", "local", "--summary", "local.csv"});
  slurm.insert(slurm.end(), {"--slurm", "--max-running", "2", "--partition", "main", "--time", "5", "--out", "slurm",
                             "--summary", "slurm.csv"});
  const Finished here = batch_test::RunHost(folder, local);
  const Finished cluster = batch_test::RunHost(folder, slurm, options_);
  // The bad run makes the whole batch exit with 1, here and on the cluster alike.
  EXPECT_EQ(here.exit, 1) << here.err;
  EXPECT_EQ(cluster.exit, 1) << cluster.err;
  const std::string expected = batch_test::FourRunsSummary(folder);
  EXPECT_EQ(batch_test::WithoutSeconds(batch_test::ReadFile(folder / "local.csv")), expected);
  EXPECT_EQ(batch_test::WithoutSeconds(batch_test::ReadFile(folder / "slurm.csv")), expected);
  EXPECT_NE(cluster.err.find("submitted the job array "), std::string::npos) << cluster.err;
  // The same outputs at the same places, and each run's log.
  for (const char* name : {"a-peaks.csv", "b-peaks.csv"}) {
    EXPECT_EQ(batch_test::ReadFile(folder / "slurm" / name), batch_test::ReadFile(folder / "local" / name)) << name;
  }
  EXPECT_EQ(batch_test::ReadFile(folder / "slurm/logs/a.log"), "2 peaks\n");
  EXPECT_NE(batch_test::ReadFile(folder / "slurm/logs/c.log").find("expected 3 values, found 2"), std::string::npos);
  // The batch folder: the run list, the job script, a log and a status per task.
  std::vector<fs::path> batches;
  for (const auto& entry : fs::directory_iterator(folder / "slurm")) {
    // rfind with position 0 tests for a prefix; it picks the batch folder out from the outputs and
    // logs beside it.
    if (entry.path().filename().string().rfind("slurm-", 0) == 0) batches.push_back(entry.path());
  }
  ASSERT_EQ(batches.size(), 1u);
  // Compared as a whole, so the order, the full paths and the newline after each name all count.
  // The odd fourth name must stand there as it is, without quoting.
  EXPECT_EQ(batch_test::ReadFile(batches[0] / "runs.txt"),
            (folder / "runs/a.csv").string() + "\n" + (folder / "runs/b.csv").string() + "\n" +
                (folder / "runs/c.csv").string() + "\n" + (folder / "runs" / (std::string(batch_test::kRisky) + ".csv")).string() + "\n");
  // Tasks count from 1, one for each of the four runs.
  for (int task = 1; task <= 4; ++task) {
    EXPECT_TRUE(fs::exists(batches[0] / "status" / std::to_string(task))) << task;
    EXPECT_NE(batch_test::ReadFile(batches[0] / "logs" / ("task-" + std::to_string(task) + ".log")).find("task "),
              std::string::npos);
  }
  // The name that looks like commands stayed a name.
  EXPECT_FALSE(fs::exists(folder / "pwned"));
  EXPECT_EQ(batch_test::TemporaryFiles(folder), std::vector<std::string>{});
}

// Three endless runs with two allowed at once: a and b are writing when the signal comes, and c is
// still waiting for a place.
TEST_F(SlurmBatch, CtrlCCancelsTheArray) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  batch_test::WriteFourRuns(folder);
  batch_test::WriteFile(folder / "forever.mac", "OPENOUT r, OUT$ + \".csv\"\nWHILE 1\n  WRITELINE r, \"x\"\nENDWHILE\n");
  HostProcess batch(folder, {"batch", "forever.mac", "runs/a.csv", "runs/b.csv", "runs/c.csv", "--slurm",
                             "--max-running", "2", "--summary", "s.csv"},
                    options_);
  // Both temporary files show that both places are taken. As the macro never ends, c cannot have
  // started.
  ASSERT_TRUE(batch_test::WaitFor([&] { return fs::exists(folder / "a.csv.~1.tmp") && fs::exists(folder / "b.csv.~1.tmp"); }));
  batch.Signal(SIGINT);
  // Longer than Wait's default, to leave room for cancelling the array and seeing its tasks end.
  const Finished finished = batch.Wait(std::chrono::seconds(180));
  EXPECT_EQ(finished.exit, 130) << finished.err;
  EXPECT_NE(finished.err.find("cancelled (scancel)"), std::string::npos) << finished.err;
  const std::string summary = batch_test::WithoutSeconds(batch_test::ReadFile(folder / "s.csv"));
  // The batch itself reports its SIGINT as 130 (128 + 2), while its cancelled tasks end by SIGTERM
  // and show 143 (128 + 15).
  EXPECT_NE(summary.find("runs/a.csv,143,forever.mac:"), std::string::npos) << summary;
  EXPECT_NE(summary.find("runs/b.csv,143,forever.mac:"), std::string::npos) << summary;
  // A run that never started has no row in the summary.
  EXPECT_EQ(summary.find("runs/c.csv"), std::string::npos) << summary;
  // The batch may return only when its jobs have left the queue, so this is asked once, without
  // polling.
  EXPECT_EQ(cluster_->Queue(), "");
  EXPECT_EQ(batch_test::TemporaryFiles(folder), std::vector<std::string>{});
}

}  // namespace
