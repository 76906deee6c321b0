// The scripted front end: lines that do not read, and lines that do not fit
// the dialog, each named by file and line; after a failure every dialog
// closes with Cancel.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_dialog.hpp"

namespace dialog_test {
namespace {

// Checks the exact error text of the scripted front end at three stages: when script text is
// parsed, when a script file is opened and read, and when a parsed script is played against a
// SampleDialog. The first two expect a null front end and a filled error string; the third expects
// the dialog to end with IDCANCEL and the failure to be kept for Failure(). The tables pair an
// input with its full message, so rewording a message or adding an action means changing them too.
// Later tests cover disabled controls, unused lines and Escape.
struct UnreadableScript {
  const char* text;
  const char* error;
};

// Found by argument-dependent lookup, so it must stay in the namespace of its type. Without it
// GoogleTest would print the struct's raw bytes.
void PrintTo(const UnreadableScript& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.error)); }

class UnreadableScriptTest : public ::testing::TestWithParam<UnreadableScript> {};

TEST_P(UnreadableScriptTest, IsRefusedWithItsLine) {
  std::string error;
  // "s.ui" serves as the name in the messages; the script itself comes from the text.
  EXPECT_EQ(platform::ScriptedFrontEnd::FromText("s.ui", GetParam().text, &error), nullptr);
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableScriptTest,
    ::testing::Values(
        UnreadableScript{"# fine\n\nclik 10\n",
                         "s.ui:3: unknown action 'clik' (dialog, click, press, enter, escape, type, append, focus, message, file, "
                         "expect, picture)"},
        UnreadableScript{"type 30 \"open\n", "s.ui:1: a text in quotes is not closed"},
        UnreadableScript{"type 30\n", "s.ui:1: expected type CONTROL \"TEXT\""},
        UnreadableScript{"click Browse\n", "s.ui:1: 'Browse' names no control (a number, OK or Cancel)"},
        UnreadableScript{"message Maybe\n",
                         "s.ui:1: 'Maybe' is no message-box button (OK, Cancel, Yes, No, Abort, Retry, Ignore)"},
        UnreadableScript{"expect colour 10\n",
                         "s.ui:1: unknown check 'colour' (text, selected, checked, unchecked, enabled, disabled, "
                         "focus, message)"},
        UnreadableScript{"dialog x\n", "s.ui:1: 'x' is not a dialog number"}));

// A script file is read only when it is a regular file, without waiting
// for a FIFO, and no line of it may pass 1 MiB: each refusal says why.
struct ScriptFileCase {
  // Becomes part of both the folder name and the generated test name, so it must be unique in the
  // table and made of letters and digits.
  const char* name;
  // A plain function pointer, which a lambda converts to only while it captures nothing; the
  // folder therefore comes in as an argument.
  std::string (*make)(const std::string& folder);  // gives the script's path
  const char* error;  // after "PATH"
};
void PrintTo(const ScriptFileCase& c, std::ostream* os) { *os << c.name; }

class ScriptFileTest : public ::testing::TestWithParam<ScriptFileCase> {};

TEST_P(ScriptFileTest, IsRefusedWithTheRealReason) {
  // The process id keeps two test programs running at the same time out of each other's folders.
  const std::string folder = (std::filesystem::temp_directory_path() /
                              ("quillet-script-file-" + std::to_string(::getpid()) + "-" + GetParam().name))
                                 .string();
  // Clears what an earlier run with the same process id may have left, since mkfifo fails on a
  // name that already exists.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = GetParam().make(folder);
  std::string error;
  ::alarm(20);  // a FIFO that was waited on would hang here
  // If this call blocked, SIGALRM with its default action would end the whole test program, not
  // just this case.
  EXPECT_EQ(platform::ScriptedFrontEnd::FromFile(path, &error), nullptr);
  ::alarm(0);
  EXPECT_EQ(error, path + GetParam().error);
  std::filesystem::remove_all(folder);
}

// The length counts the leading "# " but not the newline, and must be at least 2, or the unsigned
// subtraction wraps. For 1u << 20 it writes 2 + 1048574 = 1048576 bytes. The third line is a bad
// action, so an error there proves that the second was read.
std::string WithLines(const std::string& folder, std::size_t secondLineLength) {
  std::ofstream(folder + "/long.ui", std::ios::binary) << "dialog 900\n# " << std::string(secondLineLength - 2, 'x')
                                                      << "\nclik 10\n";
  return folder + "/long.ui";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFileTest,
    ::testing::Values(
        ScriptFileCase{"Missing", [](const std::string& f) { return f + "/none.ui"; }, ": no such file"},
        ScriptFileCase{"Folder", [](const std::string& f) { return f; }, ": is a folder, not a file"},
        ScriptFileCase{"Fifo",
                       [](const std::string& f) {
                         ::mkfifo((f + "/fifo.ui").c_str(), 0644);
                         // Nothing opens the FIFO for writing, so an ordinary blocking open for
                         // reading would wait here.
                         return f + "/fifo.ui";
                       },
                       ": is not a regular file (a device, a pipe or a FIFO is not read)"},
        ScriptFileCase{"Device", [](const std::string&) { return std::string("/dev/zero"); },
                       ": is not a regular file (a device, a pipe or a FIFO is not read)"},
        ScriptFileCase{"LineOverTheLimit", [](const std::string& f) { return WithLines(f, (1u << 20) + 2); },
                       ":2: the line is longer than 1 MiB"},
        // A line of exactly 1 MiB is read: the next line is the one refused.
        ScriptFileCase{"LineAtTheLimit", [](const std::string& f) { return WithLines(f, 1u << 20); },
                       ":3: unknown action 'clik' (dialog, click, press, enter, escape, type, append, focus, "
                       "message, file, expect, picture)"}),
    [](const auto& param) { return std::string(param.param.name); });

struct MisfitScript {
  const char* text;
  const char* failure;
};

void PrintTo(const MisfitScript& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.failure)); }

// DialogTest already brings the fixture, so only the parameter interface is added; TestWithParam
// would bring in a second ::testing::Test base.
class MisfitScriptTest : public DialogTest, public ::testing::WithParamInterface<MisfitScript> {};

TEST_P(MisfitScriptTest, FailsAtItsLineAndCancelsTheDialog) {
  Script(GetParam().text);
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Reading the failure also takes it away, which is why the second Failure() below can tell
  // whether a new one was raised.
  EXPECT_EQ(Failure(), GetParam().failure);
  // Once failed, the next dialog is cancelled without a word of the script.
  SampleDialog next;
  EXPECT_EQ(next.DoModal(), IDCANCEL);
  EXPECT_EQ(Failure(), "");
}

// A failure names the line that did not fit, or the last line when the script runs out: "click 10"
// alone succeeds and is still named, as the dialog stays open after it. In the cases with "press
// 40" or "press 41" the handler opens a message box or file dialog, and the next line has to
// answer that before the sample dialog can go on.
INSTANTIATE_TEST_SUITE_P(
    Cases, MisfitScriptTest,
    ::testing::Values(
        MisfitScript{"dialog 104\n", "test.ui:1: dialog 900 \"Sample\" is open, not dialog 104"},
        MisfitScript{"click 10\nclick 999\npress OK\n", "test.ui:2: dialog 900 \"Sample\" has no control 999"},
        MisfitScript{"type 10 \"x\"\n", "test.ui:1: control 10 (a check box) cannot be typed into"},
        MisfitScript{"click 30\n", "test.ui:1: control 30 (an edit box) cannot be clicked"},
        MisfitScript{"click 10\n", "test.ui:1: the script ends here, and dialog 900 \"Sample\" is still open"},
        // A script without a line has no line to name.
        MisfitScript{"", "test.ui: the script has no lines, and dialog 900 \"Sample\" is still open"},
        MisfitScript{"# only a comment\n", "test.ui: the script has no lines, and dialog 900 \"Sample\" is still open"},
        MisfitScript{"message OK\n", "test.ui:1: no message box is open (dialog 900 \"Sample\" is)"},
        MisfitScript{"file cancel\n", "test.ui:1: no file dialog is open (dialog 900 \"Sample\" is)"},
        MisfitScript{"press 40\npress OK\n",
                     "test.ui:2: a message box \"Question\" \"Keep going?\" is open, and this line does not answer it"},
        MisfitScript{"press 40\n", "test.ui:1: the script ends here, and a message box \"Question\" \"Keep going?\" is open"},
        MisfitScript{"press 40\nmessage OK\n",
                     "test.ui:2: a message box \"Question\" \"Keep going?\" offers Yes, No, not OK"},
        MisfitScript{"press 41\npress OK\n",
                     "test.ui:2: a file dialog \"Pick\" is open, and this line does not answer it"},
        MisfitScript{"expect text 30 \"6\"\n", "test.ui:1: control 30 shows \"5\", expected \"6\""},
        MisfitScript{"expect checked 10\n", "test.ui:1: control 10 is unchecked"},
        MisfitScript{"expect disabled 10\n", "test.ui:1: control 10 is enabled"},
        MisfitScript{"expect focus 30\n", "test.ui:1: the focus is in control 10, not in control 30"},
        MisfitScript{"focus 30\nexpect selected 30 \"\"\n", "test.ui:2: control 30 has \"5\" selected, expected \"\""},
        MisfitScript{"expect message \"a\" \"b\"\n", "test.ui:1: no message box has been shown"},
        MisfitScript{"press 40\nmessage Yes\nexpect message \"Question\" \"Stop?\"\n",
                     "test.ui:3: the last message box said \"Question\" \"Keep going?\", expected \"Question\" "
                     "\"Stop?\""}));

// A dialog that disables its check box when it starts.
class DisablingDialog : public SampleDialog {
 public:
  // The base class runs first, so the control is disabled after the normal start-up is done, and
  // its result is passed on unchanged.
  BOOL OnInitDialog() override {
    const BOOL result = SampleDialog::OnInitDialog();
    GetDlgItem(10)->Enable(false);
    return result;
  }
};

class DisabledControlTest : public DialogTest {};

TEST_F(DisabledControlTest, ClickingOrTypingIntoADisabledControlDoesNotFit) {
  Script("expect disabled 10\nclick 10\n");
  DisablingDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(Failure(), "test.ui:2: control 10 (a check box) is disabled");
  // The refused click did not reach a handler that records events.
  EXPECT_TRUE(dialog.events.empty());
}

TEST_F(DisabledControlTest, LinesNoDialogUsedAreLeftOver) {
  // The first line closes the dialog with OK. The second is then no failure, as no dialog was
  // there to misfit; it shows up only through Leftover().
  auto& script = Script("press OK\npress OK\n");
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(script.Leftover().value_or(""), "test.ui:2: no dialog is open for this line");
}

class EscapeTest : public DialogTest {};

// Escape is Cancel without a move of the focus: the box being edited hears
// no focus loss, where a click on Cancel would take the focus from it.
TEST_F(EscapeTest, CancelsWithTheFocusLeftWhereItIs) {
  // Typing puts the focus in control 30, so a focus loss would be recorded if Escape caused one.
  Script("type 30 \"7\"\nescape\n");
  SampleDialog escaped;
  EXPECT_EQ(escaped.DoModal(), IDCANCEL);
  EXPECT_EQ(Failure(), "");
  EXPECT_TRUE(escaped.events.empty());

  // Installs a fresh front end for the second half; the first dialog has closed by then.
  Script("type 30 \"7\"\npress Cancel\n");
  SampleDialog clicked;
  EXPECT_EQ(clicked.DoModal(), IDCANCEL);
  // Pressing Cancel moves the focus off control 30 first, and the handler reads the text typed so
  // far.
  EXPECT_EQ(clicked.events, (std::vector<std::string>{"leave 30 \"7\""}));
}

}  // namespace
}  // namespace dialog_test
