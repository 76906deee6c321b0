// LCMSHelp: the help file's path from _HELPPATH$, and what the host's help
// request receives.
#include <string>

#include "host/pellimar_hooks.hpp"
#include "plugin_under_test.hpp"

namespace server_test {
namespace {

class Help : public PluginUnderTest {
 protected:
  void SetUp() override {
    PluginUnderTest::SetUp();
    pellimar::ClearHelpRequests();
    ASSERT_EQ(plugin_->Connect(), hostapi::kOk);
  }
  // Runs LCMSHelp and gives the one help request it made.
  pellimar::HelpRequest RunHelp() {
    pellimar::ClearHelpRequests();
    EXPECT_EQ(processor().CallCommand("LCMSHelp", {}), hostapi::kOk);
    const auto requests = pellimar::HelpRequests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? pellimar::HelpRequest{} : requests.front();
  }
};

struct PathCase {
  std::string folder;
  std::string file;
};

TEST_F(Help, TheFolderIsJoinedDirectlyToTheFileName) {
  const std::string longest(260 - 12, 'd');  // folder + "QUILLET.HLP" + NUL fill the buffer exactly
  const PathCase cases[] = {
      {"/opt/lcms/help/", "/opt/lcms/help/QUILLET.HLP"},
      {"/opt/lcms/help", "/opt/lcms/helpQUILLET.HLP"},
      {"", "QUILLET.HLP"},
      {longest, longest + "QUILLET.HLP"},
      // Too long for the buffer: the folder is dropped, never cut or overrun.
      {longest + "d", "QUILLET.HLP"},
      {std::string(259, 'x'), "QUILLET.HLP"},
      {std::string(4000, 'y'), "QUILLET.HLP"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.folder.size());
    ASSERT_EQ(processor().SetTextVariable("_HELPPATH$", c.folder), hostapi::kOk);
    const pellimar::HelpRequest request = RunHelp();
    EXPECT_EQ(request.file, c.file);
    EXPECT_EQ(request.command, HELP_CONTENTS);
    EXPECT_EQ(request.data, 0u);
    EXPECT_EQ(reinterpret_cast<hostapi::Word>(request.processor), processor().InterfaceAddress());
  }
}

TEST_F(Help, AnUnreadableHelpPathLeavesTheFolderEmptyAndTheFailurePending) {
  // Once without the variable, once with its read refused.
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused);
    if (refused) {
      ASSERT_EQ(processor().SetTextVariable("_HELPPATH$", "/opt/lcms/help/"), hostapi::kOk);
      platform::faults::FailCallWithArgument("host.GetStringVariable", "_HELPPATH$");
    }
    const pellimar::HelpRequest request = RunHelp();
    EXPECT_EQ(request.file, "QUILLET.HLP");
    EXPECT_EQ(request.command, HELP_CONTENTS);
    // The failed read is not withdrawn.
    EXPECT_EQ(Pending(), 1);
  }
}

}  // namespace
}  // namespace server_test
