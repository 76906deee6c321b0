// quillet-host run interrupted by SIGINT, SIGTERM or SIGHUP: the temporary
// files of its reports go, the earlier reports stay as they were, the
// plug-in's instance is ended, and it says so and exits with 128 plus the
// signal.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "host_process.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using batch_test::HostProcess;

// A report written line by line for ever, over an earlier one.
constexpr char kLoop[] =
    "OPENOUT r, \"rep.csv\"\n"
    "i = 0\n"
    "WHILE 1\n"
    "  WRITELINE r, \"line \" + STR$(i)\n"
    "  i = i + 1\n"
    "ENDWHILE\n";

struct SignalCase {
  int signal;
  const char* name;
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }


class InterruptedRun : public ::testing::TestWithParam<SignalCase> {};

TEST_P(InterruptedRun, RemovesItsTemporaryFilesKeepsTheOldReportAndEndsThePlugin) {
  const SignalCase c = GetParam();
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  batch_test::WriteFile(folder / "loop.mac", kLoop);
  batch_test::WriteFile(folder / "rep.csv", "the earlier report\n");
  HostProcess::Options options;
  options.environment = {{"FAKE_PLUGIN_DESTROY_NOTE", (folder / "destroyed").string()}};
  HostProcess run(folder, {"run", "loop.mac", "--plugin", FAKE_PLUGIN_PATH}, options);
  // The report is being written when the signal comes.
  ASSERT_TRUE(batch_test::WaitFor([&] { return fs::exists(folder / "rep.csv.~1.tmp"); }));
  ASSERT_TRUE(batch_test::WaitFor([&] { return fs::file_size(folder / "rep.csv.~1.tmp") > 0; }));
  run.Signal(c.signal);
  const batch_test::Finished finished = run.Wait();
  EXPECT_EQ(finished.signal, 0) << "ended by the signal itself";
  EXPECT_EQ(finished.exit, 128 + c.signal);
  // Between two statements of the loop, wherever it was.
  EXPECT_TRUE(std::regex_match(finished.err, std::regex(std::string("loop\\.mac:[345]: interrupted \\(") + c.name +
                                                        "\\)\n")))
      << finished.err;
  EXPECT_EQ(batch_test::ReadFile(folder / "rep.csv"), "the earlier report\n");
  EXPECT_EQ(batch_test::TemporaryFiles(folder), std::vector<std::string>{});
  EXPECT_EQ(batch_test::ReadFile(folder / "destroyed"), "destroy-instance\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRun,
                         ::testing::Values(SignalCase{SIGINT, "SIGINT"}, SignalCase{SIGTERM, "SIGTERM"},
                                           SignalCase{SIGHUP, "SIGHUP"}),
                         [](const auto& param) { return std::string(param.param.name); });

// A plug-in command knows nothing of the signal: the run ends when it
// returns, before the next statement, which never runs.
TEST(InterruptedRun, DuringACommandEndsWhenItReturns) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  batch_test::WriteFile(folder / "stall.mac",
                        "OPENOUT r, \"rep.csv\"\n"
                        "WRITELINE r, \"begun\"\n"
                        "PRINT \"stalling\"\n"
                        "STALL 1.5\n"
                        "PRINT \"after the stall\"\n"
                        "CLOSEOUT r\n");
  HostProcess::Options options;
  options.environment = {{"FAKE_PLUGIN_STALL_NOTE", (folder / "stalling").string()}};
  HostProcess run(folder, {"run", "stall.mac", "--plugin", FAKE_PLUGIN_PATH}, options);
  ASSERT_TRUE(batch_test::WaitFor([&] { return fs::exists(folder / "stalling"); }));
  run.Signal(SIGTERM);
  const batch_test::Finished finished = run.Wait();
  EXPECT_EQ(finished.exit, 143);
  EXPECT_EQ(finished.out, "stalling\n");
  EXPECT_EQ(finished.err, "stall.mac:4: interrupted (SIGTERM)\n");
  EXPECT_FALSE(fs::exists(folder / "rep.csv"));
  EXPECT_EQ(batch_test::TemporaryFiles(folder), std::vector<std::string>{});
}

// A loop whose body is empty is interrupted all the same.
TEST(InterruptedRun, AnEmptyLoopIsInterrupted) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  batch_test::WriteFile(folder / "spin.mac", "OPENOUT r, \"rep.csv\"\nWHILE 1\nENDWHILE\n");
  HostProcess run(folder, {"run", "spin.mac", "--plugin", FAKE_PLUGIN_PATH});
  ASSERT_TRUE(batch_test::WaitFor([&] { return fs::exists(folder / "rep.csv.~1.tmp"); }));
  run.Signal(SIGINT);
  const batch_test::Finished finished = run.Wait();
  EXPECT_EQ(finished.exit, 130);
  EXPECT_EQ(finished.err, "spin.mac:2: interrupted (SIGINT)\n");
  EXPECT_EQ(batch_test::TemporaryFiles(folder), std::vector<std::string>{});
}

// A run its parent started with SIGINT ignored (in the background of a
// script) is meant to outlive Ctrl-C; SIGTERM still ends it cleanly.
TEST(InterruptedRun, AnIgnoredSigintStaysIgnored) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  batch_test::WriteFile(folder / "spin.mac", "OPENOUT r, \"rep.csv\"\nWHILE 1\nENDWHILE\n");
  HostProcess::Options options;
  options.ignoreInterrupts = true;
  HostProcess run(folder, {"run", "spin.mac", "--plugin", FAKE_PLUGIN_PATH}, options);
  ASSERT_TRUE(batch_test::WaitFor([&] { return fs::exists(folder / "rep.csv.~1.tmp"); }));
  run.Signal(SIGINT);
  EXPECT_TRUE(run.StillRunningAfter(std::chrono::milliseconds(300)));
  run.Signal(SIGTERM);
  const batch_test::Finished finished = run.Wait();
  EXPECT_EQ(finished.exit, 143);
  EXPECT_EQ(batch_test::TemporaryFiles(folder), std::vector<std::string>{});
}

}  // namespace
