// Browse: the open-file dialog the run-options dialog asks for, and what box
// 540 shows after it was picked or cancelled.
#include "dialog_fixture.hpp"

#include "host/pellimar_hooks.hpp"
#include "platform/dialog_calls.hpp"
#include "platform/module.hpp"

namespace dialog_test {
namespace {

using options_test::Given;

// Opens the run-options dialog, presses Browse (550) and checks both the request that reaches the
// open-file dialog and what box 540 holds afterwards. Most tests pass ShowWithScript a script
// whose "file" line answers the open-file dialog, then read the recorded request from script().
// Box 530 has to be clicked first each time, because 550 is disabled until it is checked.
class BrowseTest : public RunDialogTest {};

TEST_F(BrowseTest, AsksForAnExistingSvxFileInTheSorvexFolder) {
  // Replaces the set-up's INI file with a path ending in a backslash, so that the folder in the
  // request can show it was taken off.
  ConfigureSorvex(folder_.path() + "\\");
  const std::string file = ExistingFile("run7.svx");
  ShowWithScript("click 530\npress 550\nfile \"" + file + "\"\nexpect text 540 \"" + file + "\"\nexpect selected 540 \"" +
                 file + "\"\npress OK\n");
  // Empty only when every script line was carried out, so the "expect" lines have all held.
  EXPECT_EQ(ScriptFailure(), "");
  ASSERT_EQ(script()->fileDialogs().size(), 1u);
  const platform::OpenFileRequest& r = script()->fileDialogs()[0];
  EXPECT_EQ(r.title, "Select SVX File");
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].description, "Data Sets (*.svx)");
  EXPECT_EQ(r.filters[0].patterns, "*.svx");
  EXPECT_EQ(r.filters[1].description, "All files (*.*)");
  EXPECT_EQ(r.filters[1].patterns, "*.*");
  EXPECT_EQ(r.defaultExtension, "svx");
  EXPECT_EQ(r.initialFolder, folder_.path());  // one backslash taken off
  EXPECT_EQ(r.startName, "");
  EXPECT_EQ(r.bufferSize, 259u);
  EXPECT_EQ(r.flags, OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | pellimar::kKorvaneSelectFileFlags);
  EXPECT_EQ(r.hook, nullptr);
  EXPECT_NE(r.owner, nullptr);
  EXPECT_NE(r.owner, processor().OwnerWindow());  // the dialog owns it
  EXPECT_EQ(NumberVar("_BUTTON"), 1.0);
  EXPECT_EQ(Record().sorvexFile, file);
}

TEST_F(BrowseTest, ChineseTitleAndFilter) {
  {
    // The language holds only inside this block; the checks below read what was recorded while it
    // was in force.
    const platform::ScopedResourceLanguage chinese("zh-CN");
    ShowWithScript("click 530\npress 550\nfile Cancel\npress Cancel\n");
  }
  EXPECT_EQ(ScriptFailure(), "");
  ASSERT_EQ(script()->fileDialogs().size(), 1u);
  EXPECT_EQ(script()->fileDialogs()[0].title, "选择 SVX 文件");
  ASSERT_EQ(script()->fileDialogs()[0].filters.size(), 2u);
  EXPECT_EQ(script()->fileDialogs()[0].filters[1].description, "所有文件 (*.*)");
}

struct CancelCase {
  const char* before;
  const char* after;
  const char* selected;
};

// Goes through std::string because GoogleTest prints a bare char pointer with its address, which
// differs from run to run.
void PrintTo(const CancelCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.before)); }

class BrowseCancelled : public BrowseTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(BrowseCancelled, PutsTheKeptTextBackUnlessItHoldsAQuestionMark) {
  const CancelCase& c = GetParam();
  // The text typed before Browse is kept across the cancelled dialog and comes back fully
  // selected. If it holds a question mark, as in run?.svx, the box ends up empty instead.
  ShowWithScript(std::string("click 530\ntype 540 \"") + c.before + "\"\npress 550\nfile Cancel\nexpect text 540 \"" +
                 c.after + "\"\nexpect selected 540 \"" + c.selected + "\"\npress Cancel\n");
  EXPECT_EQ(ScriptFailure(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, BrowseCancelled,
                         ::testing::Values(CancelCase{"C:\\data\\run7.svx", "C:\\data\\run7.svx", "C:\\data\\run7.svx"},
                                           CancelCase{"C:\\data\\run?.svx", "", ""}, CancelCase{"?", "", ""},
                                           CancelCase{"", "", ""}));

TEST_F(BrowseTest, TheHostsFunctionKeysAreBlockedWhileTheFileDialogIsOpen) {
  StepsFrontEnd steps;
  // Starts at a value no depth has, so the test also fails if the open-file dialog is never asked
  // for.
  int depthDuring = -1;
  steps.onOpenFile = [&](const platform::OpenFileRequest&) -> std::optional<std::string> {
    depthDuring = pellimar::FunctionKeyInhibitDepth();
    // No file name counts as a cancelled dialog.
    return std::nullopt;
  };
  steps.onDialog = [](platform::DialogWindow& dialog) {
    dialog.Click(530);
    dialog.Click(550);
    dialog.Click(IDCANCEL);
  };
  ShowWithSteps(steps);
  EXPECT_EQ(depthDuring, 1);
  // The block must be lifted again on the cancelled path too.
  EXPECT_EQ(pellimar::FunctionKeyInhibitDepth(), 0);
}

TEST_F(BrowseTest, AFileDialogThatFailsGivesTheKeptTextBack) {
  platform::faults::FailEveryCall("GetOpenFileNameA");
  // The script has no "file" line: the failing call never gets as far as asking for an answer.
  ShowWithScript("click 530\ntype 540 \"C:\\\\data\\\\run7.svx\"\npress 550\nexpect selected 540 \"C:\\\\data\\\\run7.svx\"\n"
                 "press Cancel\n");
  EXPECT_EQ(ScriptFailure(), "");
  EXPECT_TRUE(script()->fileDialogs().empty());
}

TEST_F(BrowseTest, AFileThatDoesNotExistDoesNotFitTheScript) {
  ShowWithScript("click 530\npress 550\nfile \"/no/such/run.svx\"\npress OK\n");
  EXPECT_EQ(ScriptFailure(), "run.ui:3: the dialog asks for an existing file, and /no/such/run.svx is none");
}

}  // namespace
}  // namespace dialog_test
