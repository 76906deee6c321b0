// libpellimar: messages from the caller's string table raised on the
// processor, help requests, files, rounding, the function-key inhibitor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "host/pellimar_hooks.hpp"
#include "host/status.hpp"
#include "hostapi/pellimar.hpp"
#include "platform/module.hpp"
#include "quillet_fixture.hpp"

namespace {

using quillet::test::HostTest;

// Number 500 mixes several conversions, so that a formatter passing table text to printf would be
// caught. The %d in 11077 is the plain case of a number put in.
constexpr platform::StringResource kTable[] = {
    {11077, "Memory allocation failed in QUILLET.DLL (locator %d)"},
    {11001, "Expected spectrum: parameter 1"},
    {500, "100%s of %n and %d and %d"},
};

// Uses its own address to find the module this code is linked into, so registering the table and
// looking texts up agree on the handle.
HINSTANCE TestModule() { return platform::ModuleHandleOf(reinterpret_cast<const void*>(&TestModule)); }

class PellimarTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    platform::RegisterStringTable(TestModule(), "en", kTable, std::size(kTable));
  }
  void TearDown() override {
    // Taken back before the base fixture goes, in the reverse order of SetUp.
    platform::UnregisterStringTables(TestModule());
    HostTest::TearDown();
  }
};

TEST_F(PellimarTest, FormatErrorRaisesTheTextAndReturnsItsNumber) {
  EXPECT_EQ(FormatErrorEx(TestModule(), &processor().CurrentFace(), 11001), 11001);
  EXPECT_EQ(LastRaisedText(), "Expected spectrum: parameter 1");
  EXPECT_EQ(processor().LastRaised()->kind, host::RaisedKind::Formatted);
  // The formatter and the processor both see the message, yet it must count once.
  EXPECT_EQ(Pending(), 1);
}

TEST_F(PellimarTest, FormatErrorNumPutsTheNumberInPlaceOfTheFirstPercentD) {
  const struct {
    UINT id;
    std::int32_t number;
    const char* text;
  } cases[] = {
      {11077, 222, "Memory allocation failed in QUILLET.DLL (locator 222)"},
      {11077, -5, "Memory allocation failed in QUILLET.DLL (locator -5)"},
      // Other conversions in a table text are text, never a format.
      {500, 7, "100%s of %n and 7 and %d"},
  };
  for (const auto& c : cases) {
    // The message id comes back, not the number put into the text: for the first case 11077, not
    // 222.
    EXPECT_EQ(FormatErrorNumEx(TestModule(), &processor().CurrentFace(), c.id, c.number), c.id);
    EXPECT_EQ(LastRaisedText(), c.text);
  }
  EXPECT_EQ(Pending(), 3);
}

TEST_F(PellimarTest, AMessageNumberThatCannotBeAStatusIsStillAnError) {
  // Handing back 0 would read as success, so a status of its own takes its place.
  EXPECT_EQ(FormatErrorEx(TestModule(), &processor().CurrentFace(), 0), host::kBadMessageNumber);
  // The low 16 bits of this number are 11001, so cutting it down would pass it off as an ordinary
  // message.
  EXPECT_EQ(FormatErrorEx(TestModule(), &processor().CurrentFace(), 0x10000 + 11001), host::kBadMessageNumber);
  // A number without a text still raises something readable.
  EXPECT_EQ(FormatErrorEx(TestModule(), &processor().CurrentFace(), 12345), 12345);
  EXPECT_NE(LastRaisedText().find("12345"), std::string::npos);
  // The two unusable numbers are counted as well as the one without a text.
  EXPECT_EQ(Pending(), 3);
}

// A sink whose bookkeeping fails as an exhausted heap would.
class FailingSink final : public pellimar::ErrorSink {
 public:
  void RaiseMessage(hostapi::Status, std::string_view) override {
    // Counted before the throw, so the test can tell that the sink was reached.
    ++calls;
    throw std::bad_alloc();
  }
  int calls = 0;
};

TEST_F(PellimarTest, NoExceptionLeavesTheFormatterForItsCaller) {
  // The plug-in calls the formatter from its handlers, which must never
  // throw: the error is still raised and its status still comes back.
  FailingSink sink;
  // Stands in for the processor's own bookkeeping until it is detached. The checks below are
  // EXPECT and not ASSERT, so a failed one cannot skip the detach.
  pellimar::AttachErrorSink(&processor().CurrentFace(), &sink);
  EXPECT_EQ(FormatErrorEx(TestModule(), &processor().CurrentFace(), 11001), 11001);
  EXPECT_EQ(FormatErrorNumEx(TestModule(), &processor().CurrentFace(), 11077, 222), 11077);
  EXPECT_EQ(sink.calls, 2);
  // The pending count went up although the sink failed both times, so a failure to record the text
  // does not hide the error.
  EXPECT_EQ(Pending(), 2);
  // The sink is a local object, so the face must let go of it before the test returns.
  pellimar::DetachErrorSink(&processor().CurrentFace());
}

TEST_F(PellimarTest, GetStringLoadsBoundedText) {
  // Room for eight characters and the terminator, which is exactly "Expected".
  char buffer[9];
  // The result is the length without the terminator: 8, not the 9 bytes written.
  EXPECT_EQ(GetStringEx(TestModule(), buffer, sizeof buffer, 11001), 8);
  EXPECT_STREQ(buffer, "Expected");
  // With no room at all nothing can be stored, not even a terminator. An id that is not in the
  // table gives 0 too.
  EXPECT_EQ(GetStringEx(TestModule(), buffer, 0, 11001), 0);
  EXPECT_EQ(GetStringEx(TestModule(), buffer, sizeof buffer, 4), 0);
}

TEST(Pellimar, RoundTakesHalvesAwayFromZero) {
  const std::pair<double, double> cases[] = {{0.5, 1}, {-0.5, -1}, {1.49, 1}, {2.5, 3}, {-2.5, -3}, {-0.4, -0.0}};
  // Negative zero compares equal to zero, so the case of -0.4 checks the value and not the sign.
  for (const auto& [in, out] : cases) EXPECT_EQ(Round(in), out) << in;
  EXPECT_TRUE(std::isnan(Round(std::nan(""))));
}

TEST(Pellimar, IsFileIsTrueForRegularFilesOnly) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pellimar_isfile_test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "a.svx";
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // asked about.
  std::ofstream(file) << "x";
  EXPECT_NE(IsFile(file.c_str()), 0);
  EXPECT_EQ(IsFile(dir.c_str()), 0);
  EXPECT_EQ(IsFile((dir / "missing").c_str()), 0);
  EXPECT_EQ(IsFile(nullptr), 0);
  EXPECT_EQ(IsFile(""), 0);
  std::filesystem::remove_all(dir);
}

// Runs `request` with no display, so that nothing is opened; gives what it
// told the user.
template <typename Request>
std::string HelpShownWithoutDisplay(Request request) {
  // Copied into a string because the pointer from getenv may not outlive the change to the
  // environment that follows.
  const std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
  const std::string wayland = std::getenv("WAYLAND_DISPLAY") != nullptr ? std::getenv("WAYLAND_DISPLAY") : "";
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::testing::internal::CaptureStderr();
  request();
  const std::string shown = ::testing::internal::GetCapturedStderr();
  // The environment belongs to the whole process, so tests that run later need the values back.
  if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
  if (!wayland.empty()) ::setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
  return shown;
}

TEST_F(PellimarTest, DisplayHelpIsRecordedAndAMissingFileIsSaidSo) {
  const std::string shown = HelpShownWithoutDisplay([&] {
    DisplayHelp(&processor().CurrentFace(), "/help/QUILLET.HLP", HELP_CONTENTS, 0);
    DisplayHelp(&processor().CurrentFace(), "/help/QUILLET.HLP", HELP_CONTEXT, 256);
  });
  EXPECT_EQ(shown,
            "help: no help file /help/QUILLET.HLP (_HELPPATH$ names the folder that holds QUILLET.HLP)\n"
            "help: no help file /help/QUILLET.HLP (_HELPPATH$ names the folder that holds QUILLET.HLP)\n");
  const auto requests = pellimar::HelpRequests();
  // Both requests are recorded although neither could be opened; the record tells what was asked
  // for, not what was shown.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].processor, &processor().CurrentFace());
  EXPECT_EQ(requests[1].file, "/help/QUILLET.HLP");
  EXPECT_EQ(requests[1].command, HELP_CONTEXT);
  EXPECT_EQ(requests[1].data, 256u);
}

// The help shipped in docs/ has a page for every request Quillet makes: the
// contents (LCMSHelp) and the topics of the three option dialogs.
TEST_F(PellimarTest, TheShippedHelpHasAPageForEveryRequest) {
  const std::string index = std::string(QUILLET_DOCS_DIR) + "/QUILLET.HLP";
  struct Request {
    UINT command;
    std::uintptr_t data;
    const char* page;
    const char* what;
  };
  for (const Request& r : {Request{HELP_CONTENTS, 0, "commands.md", "contents"},
                           Request{HELP_CONTEXT, 256, "run-options.md", "topic 256"},
                           Request{HELP_CONTEXT, 512, "report-options.md", "topic 512"},
                           Request{HELP_CONTEXT, 768, "peak-alignment.md", "topic 768"}}) {
    const std::string page = std::string(QUILLET_DOCS_DIR) + "/" + r.page;
    // Checked apart from the message, so a page missing from the folder is reported by its path.
    EXPECT_TRUE(std::filesystem::is_regular_file(page)) << page;
    // The line about the missing display comes up only once the page has been found, so it shows
    // that the index led to the right one.
    EXPECT_EQ(HelpShownWithoutDisplay([&] { DisplayHelp(&processor().CurrentFace(), index.c_str(), r.command, r.data); }),
              "help: " + page + " (" + r.what + "; no display to open it on)\n");
  }
}

TEST_F(PellimarTest, HelpSaysWhatItCannotOpen) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pellimar_help_test";
  // Clears what an interrupted earlier run may have left behind.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string index = (dir / "QUILLET.HLP").string();
  // The contents entry leads out of the folder and topic 256 names a page that was not written.
  // Topic 999 has no entry, which gives the third case below.
  std::ofstream(index) << "[Contents]\nPage=../secret.md\n[Topics]\n256=gone.md\n";
  struct Case {
    UINT command;
    std::uintptr_t data;
    std::string shown;
  };
  for (const Case& c : {Case{HELP_CONTENTS, 0, index + " names '../secret.md' for its contents, which is not a file beside it"},
                        Case{HELP_CONTEXT, 256, index + " names gone.md for its topic 256, and there is no such page"},
                        Case{HELP_CONTEXT, 999, index + " has no page for its topic 999"},
                        Case{257, 0, "help command 257 is not one this host opens"}}) {
    EXPECT_EQ(HelpShownWithoutDisplay([&] { DisplayHelp(&processor().CurrentFace(), index.c_str(), c.command, c.data); }),
              "help: " + c.shown + "\n");
  }
  std::filesystem::remove_all(dir);
}

TEST(Pellimar, FunctionKeysAreBlockedWhileAnInhibitorLives) {
  EXPECT_EQ(pellimar::FunctionKeyInhibitDepth(), 0);
  {
    CMyFunctionKeyInhibitor outer(_iscfr());
    CMyFunctionKeyInhibitor inner(_iscfr());
    // The inhibitors nest: each adds one level, and the keys are free again only when the last one
    // is destroyed.
    EXPECT_EQ(pellimar::FunctionKeyInhibitDepth(), 2);
  }
  EXPECT_EQ(pellimar::FunctionKeyInhibitDepth(), 0);
}

TEST(Pellimar, SelectFileBitsAddFlagsAndClearTheHook) {
  DWORD flags = 0x1;
  // Any address will do: the hook must start out non-null for its clearing to be visible.
  int dummy = 0;
  void* hook = &dummy;
  GetKorvaneSelectFileBits(&flags, &hook);
  // The bit that was already set has to survive, so the flags are added and not assigned.
  EXPECT_EQ(flags, 0x1u | pellimar::kKorvaneSelectFileFlags);
  EXPECT_EQ(hook, nullptr);
  GetKorvaneSelectFileBits(nullptr, nullptr);  // tolerated
}

}  // namespace
