// The plug-in's dialogs as real windows on a virtual display: each dialog in
// each language is driven with synthetic mouse and keyboard input, and the
// same actions, written as a dialog script, give the scripted front end the
// same _BUTTON and the same stored options. One table of action lists feeds
// both. A screenshot of each dialog lands in the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/gui/dialog_front_end.hpp"
#include "host/gui/display.hpp"
#include "host/macro/run_macro.hpp"
#include "platform/dialog_front_ends.hpp"
#include "platform/module.hpp"
#include "platform/profile.hpp"
#include "png_file.hpp"
#include "quillet_fixture.hpp"
#include "xvfb_display.hpp"

namespace quillet::test {
namespace {

namespace fs = std::filesystem;
using host::gui::ShownWindow;
using namespace std::chrono_literals;

// The folder of the macro cases' data: the installation the run-options
// dialog reads (TORMA.INI, LCMS.INI, korvane.ini) names its files from there.
const fs::path kCasesFolder = fs::path(QUILLET_SOURCE_DIR) / "tests" / "macro" / "cases";
const fs::path kScreenshots = fs::path(QUILLET_BINARY_DIR) / "dialog-screenshots";

// One user action: what the window gets, and the same as a script line.
struct Step {
  enum class Kind { Click, Type, Key, Message, File, Picture };
  Kind kind;
  int id = 0;
  std::string text;    // Type: the text; Key: the key (xdotool's name); File: the path; Picture: the name
  std::string script;  // the script line; empty for a picture
};

Step Click(int id) { return {Step::Kind::Click, id, "", "click " + std::to_string(id)}; }
Step Type(int id, const std::string& text) {
  return {Step::Kind::Type, id, text, "type " + std::to_string(id) + " \"" + text + "\""};
}
// A key, with what it does in script words (Tab moves the focus to the
// next control, Alt with a letter clicks or focuses what carries it).
Step Key(const std::string& key, const std::string& script) { return {Step::Kind::Key, 0, key, script}; }
Step MessageOk() { return {Step::Kind::Message, 0, "Return", "message OK"}; }
// A name typed into the file dialog, in the folder it opens in; the
// script gives the path that comes of it.
Step File(const std::string& typed, const std::string& path) {
  return {Step::Kind::File, 0, typed, "file \"" + path + "\""};
}
Step Picture(const std::string& name) { return {Step::Kind::Picture, 0, name, ""}; }

struct DialogCase {
  std::string name;
  unsigned templateId;
  std::string macro;
  std::vector<Step> steps;
  std::string expected;  // what the macro prints
};

const char* const kRunMacro =
    "LCMSSetRunOptions\n"
    "PRINT \"button\", _BUTTON\n"
    "LCMSGetRunOptions lcms, win, rel, align, decon, report, half, ion, smooth, sorvex, file$, filtered\n"
    "PRINT lcms, win, rel, align, decon, report, half, ion, smooth, sorvex, file$, filtered\n";
const char* const kAlignMacro =
    "LCMSSetPkAlign 6.42, 6.35, 0.2, 9.6, 9.53, 0.3\n"
    "PRINT \"button\", _BUTTON\n"
    "LCMSGetPkAlign ms, lc, win, sms, slc, swin\n"
    "PRINT ms, lc, win, sms, slc, swin\n";
const char* const kReportMacro =
    "LCMSSetRptOptions 1, [1, 1, 1, 0, 1, 0, 12.5, 0]\n"
    "PRINT \"button\", _BUTTON\n"
    "LCMSGetRptOptions o, r\n"
    "PRINT o, r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]\n";

const std::vector<DialogCase>& Cases() {
  static const std::vector<DialogCase> cases = {
      {"run-options",
       104,
       kRunMacro,
       {Key("alt+l", "click 410"),  // Use LC and MS chromatograms: peak matching opens
        Click(460),                 // Absolute (minutes): the window starts at 0.10
        Type(440, "1000.5"),
        Key("Tab", "focus 460"),  // leaving the box limits it: 1000.00
        Key("alt+u", "click 530"),  // Run Sorvex with file
        Key("Return", "enter"),     // no file yet: refused
        MessageOk(),
        Click(550),  // Browse...
        File("run7", "data/dialogs/run7.svx"),  // the default extension added
        Type(440, "0.25"),  // values a user would give, for the picture
        Type(510, "15"),
        Key("Tab", "focus 515"),
        Picture("run-options"),
        Click(1)},
       "button 1\n1 0.25 0 0 0 0 1 15 0 1 data/dialogs/run7.svx 1\n"},
      {"run-options-escape",
       104,
       kRunMacro,
       {Type(510, "55"), Key("alt+o", "click 400"), Key("Escape", "escape")},
       "button 2\n0 1 1 0 0 0 1 20 0 0  1\n"},
      {"peak-alignment",
       101,
       kAlignMacro,
       {Type(600, "7.5"),
        Key("Tab", "focus 610"),
        Type(610, "7.25"),
        Key("alt+s", "focus 630"),  // M&S Peak: to its box
        Type(630, ""),              // one stretch peak empty: refused
        Key("Return", "enter"),
        MessageOk(),
        Type(640, ""),
        Picture("peak-alignment"),
        Click(1)},
       "button 1\n7.5 7.25 0.2 -1 -1 0.3\n"},
      {"print-options",
       102,
       kReportMacro,
       {Key("alt+c", "click 710"),  // LC chromatogram off
        Key("alt+m", "click 720"),  // MS chromatogram off: the page controls close
        Picture("print-options-closed"),
        Click(720),
        Click(760),                  // landscape
        Key("Left", "click 750"),    // the arrow keys select within the group: portrait
        Type(800, "0.05"),
        Key("Tab", "focus 830"),  // leaving the box: 0.1
        Type(830, "12345678901234"),  // the box takes 10 characters
        Picture("print-options"),
        Key("Return", "enter")},  // OK with the focus in 830: its leave rule first
       "button 1\n1 1 0 1 0 1 0 0.1 1234567890\n"},
  };
  return cases;
}

struct Language {
  const char* code;
  const char* suffix;
};
const Language kLanguages[] = {{"en", ""}, {"zh-CN", "-zh-CN"}};

// The windows the front end showed, handed from the thread that runs the
// dialogs to the one that drives the input.
class WindowLog {
 public:
  void Add(const ShownWindow& window) {
    std::lock_guard lock(mutex_);
    windows_.push_back(window);
    changed_.notify_all();
  }
  // The next window of this kind after the first `seen`, waiting for it.
  bool Next(ShownWindow::Kind kind, std::size_t* seen, ShownWindow* found) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] {
      for (std::size_t i = *seen; i < windows_.size(); ++i) {
        if (windows_[i].kind == kind) {
          *found = windows_[i];
          *seen = i + 1;
          return true;
        }
      }
      return false;
    });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<ShownWindow> windows_;
};

class DialogWindows : public PluginTest, public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {
 protected:
  // One display for all tests of the process: the toolkit keeps its
  // connection to the first display it opened.
  static void SetUpTestSuite() {
    if (!XvfbDisplay::Installed() || !XvfbDisplay::ToolInstalled("xdotool") || !XvfbDisplay::ToolInstalled("import"))
      return;
    display_ = new XvfbDisplay;
    if (!display_->Start()) return;
    setenv("DISPLAY", display_->name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
  }
  static void TearDownTestSuite() {
    host::gui::CloseDisplay();
    delete display_;
    display_ = nullptr;
  }

  void SetUp() override {
    if (!XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    if (!XvfbDisplay::ToolInstalled("xdotool")) GTEST_SKIP() << "xdotool is not installed (package xdotool)";
    if (!XvfbDisplay::ToolInstalled("import")) GTEST_SKIP() << "import is not installed (package imagemagick)";
    ASSERT_NE(display_, nullptr);
    ASSERT_FALSE(display_->name().empty()) << display_->error();
    ASSERT_TRUE(host::gui::OpenToolkitDisplay());
    PluginTest::SetUp();
    previousFolder_ = fs::current_path();
    fs::current_path(kCasesFolder);
    platform::SetProfileFolder("data/dialogs");
    language_.emplace(kLanguages[std::get<1>(GetParam())].code);
    fs::create_directories(kScreenshots);
    windows_.SetShownObserver([this](const ShownWindow& w) { log_.Add(w); });
  }

  void TearDown() override {
    language_.reset();
    platform::SetProfileFolder("");
    if (!previousFolder_.empty()) fs::current_path(previousFolder_);
    PluginTest::TearDown();
  }

  // The host variables the run-options dialog needs to find its installation.
  void SetHostVariables() {
    SetNumberVar("_INSTNUM", 1);
    SetTextVar("_APPNAME$", "TORMA");
    SetTextVar("_EXEPATH$", "");
  }

  // A fresh plug-in, so the second front end starts from the same record.
  void ReloadPlugin() {
    plugin_.reset();
    plugin_ = std::make_unique<host::Plugin>(processor(), PluginPath());
    ASSERT_EQ(Connect(), hostapi::kOk);
  }

  int RunMacro(const std::string& macro, std::string* out, std::string* err) {
    std::ostringstream o, e;
    const int status = host::macro::RunMacroText(processor(), macro, "dialog.mac", kCasesFolder, o, e);
    *out = o.str();
    *err = e.str();
    return status;
  }

  std::string Tool(const std::vector<std::string>& argv) { return RunTool(*display_, argv); }
  void Focus(const ShownWindow& w) { Tool({"xdotool", "windowfocus", std::to_string(w.windowId)}); }
  void Keys(const ShownWindow& w, const std::vector<std::string>& keys) {
    Focus(w);
    std::vector<std::string> argv = {"xdotool", "key", "--delay", "30"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    Tool(argv);
  }
  void ClickAt(const ShownWindow& w, int id) {
    for (const auto& c : w.controls) {
      if (c.id != id) continue;
      Tool({"xdotool", "mousemove", "--window", std::to_string(w.windowId), std::to_string(c.x + c.width / 2),
            std::to_string(c.y + c.height / 2), "click", "1"});
      return;
    }
    ADD_FAILURE() << "no control " << id << " in dialog " << w.templateId;
  }
  // The window as a picture, with the title bar a window manager would
  // draw above it (the virtual display runs none) from the window's own
  // X title.
  void Screenshot(const ShownWindow& w, const std::string& name) {
    const fs::path raw = kScreenshots / (name + "-raw.png");
    const fs::path shot = kScreenshots / (name + ".png");
    Tool({"import", "-window", std::to_string(w.windowId), raw.string()});
    std::string title = Tool({"xdotool", "getwindowname", std::to_string(w.windowId)});
    while (!title.empty() && title.back() == '\n') title.pop_back();
    bool wide = false;
    for (unsigned char ch : title) wide = wide || ch >= 0x80;
    const std::string font = Tool({"fc-match", "--format=%{file}", wide ? "WenQuanYi Zen Hei" : "DejaVu Sans:bold"});
    Tool({"convert", raw.string(), "-background", "#3a5f95", "-gravity", "north", "-splice", "0x24", "-gravity",
          "northwest", "-font", font, "-pointsize", "13", "-fill", "white", "-annotate", "+8+4", title,
          "-bordercolor", "#3a5f95", "-border", "3", shot.string()});
    fs::remove(raw);
  }

  // When a step fails: Escape to every window until none is left, so the
  // macro can end.
  void CloseEveryWindow() {
    for (int i = 0; i < 30; ++i) {
      std::stringstream ids(Tool({"xdotool", "search", "--onlyvisible", "--name", "."}));
      std::string id;
      bool any = false;
      while (ids >> id) {
        any = true;
        Tool({"xdotool", "windowfocus", id});
        Tool({"xdotool", "key", "Escape"});
      }
      if (!any) return;
      std::this_thread::sleep_for(200ms);
    }
  }

  void Drive(const DialogCase& c, const std::string& suffix) {
    if (!Play(c, suffix)) CloseEveryWindow();
  }

  // Plays the steps on the windows as they appear; false when one is missing.
  bool Play(const DialogCase& c, const std::string& suffix) {
    std::size_t seen = 0;
    ShownWindow dialog;
    if (!log_.Next(ShownWindow::Kind::Dialog, &seen, &dialog)) {
      ADD_FAILURE() << "no dialog window appeared";
      return false;
    }
    EXPECT_EQ(dialog.templateId, c.templateId);
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::Kind::Click: Focus(dialog); ClickAt(dialog, s.id); break;
        case Step::Kind::Type:
          Focus(dialog);
          ClickAt(dialog, s.id);
          Keys(dialog, {"ctrl+a", "BackSpace"});
          if (!s.text.empty()) Tool({"xdotool", "type", "--delay", "30", "--", s.text});
          break;
        case Step::Kind::Key: Keys(dialog, {s.text}); break;
        case Step::Kind::Message: {
          ShownWindow box;
          if (!log_.Next(ShownWindow::Kind::MessageBox, &seen, &box)) {
            ADD_FAILURE() << "no message box";
            return false;
          }
          std::this_thread::sleep_for(200ms);
          Screenshot(box, c.name + "-message" + suffix);
          Keys(box, {s.text});
          break;
        }
        case Step::Kind::File: {
          ShownWindow chooser;
          if (!log_.Next(ShownWindow::Kind::OpenFile, &seen, &chooser)) {
            ADD_FAILURE() << "no file dialog";
            return false;
          }
          std::this_thread::sleep_for(300ms);
          Keys(chooser, {"alt+n", "ctrl+a", "BackSpace"});
          Tool({"xdotool", "type", "--delay", "10", "--", s.text});
          std::this_thread::sleep_for(200ms);
          Keys(chooser, {"Return"});
          break;
        }
        case Step::Kind::Picture: std::this_thread::sleep_for(200ms); Screenshot(dialog, s.text + suffix); break;
      }
      std::this_thread::sleep_for(250ms);
    }
    return true;
  }

  static inline XvfbDisplay* display_ = nullptr;
  host::gui::FltkDialogFrontEnd windows_;
  WindowLog log_;
  fs::path previousFolder_;
  std::optional<platform::ScopedResourceLanguage> language_;  // the case's language while it runs
};

TEST_P(DialogWindows, TheWindowAndTheScriptGiveTheSameResult) {
  const DialogCase& c = Cases()[std::get<0>(GetParam())];
  const Language& language = kLanguages[std::get<1>(GetParam())];

  // Real windows, driven from another thread; the dialogs need this one.
  SetHostVariables();
  std::string guiOut, guiErr;
  int guiStatus = 0;
  {
    const platform::ScopedDialogFrontEnd answering(&windows_);
    std::thread driver([&] { Drive(c, language.suffix); });
    guiStatus = RunMacro(c.macro, &guiOut, &guiErr);
    driver.join();
  }
  EXPECT_EQ(guiStatus, 0) << guiErr;
  EXPECT_EQ(guiOut, c.expected) << guiErr;

  // The same actions as a script.
  std::string script = "dialog " + std::to_string(c.templateId) + "\n";
  for (const Step& s : c.steps)
    if (!s.script.empty()) script += s.script + "\n";
  std::string error;
  auto scripted = platform::ScriptedFrontEnd::FromText("steps.ui", script, &error);
  ASSERT_NE(scripted, nullptr) << error;
  ReloadPlugin();
  SetHostVariables();
  std::string scriptOut, scriptErr;
  int scriptStatus = 0;
  {
    const platform::ScopedDialogFrontEnd answering(scripted.get());
    scriptStatus = RunMacro(c.macro, &scriptOut, &scriptErr);
  }
  EXPECT_EQ(scriptStatus, 0) << scriptErr;
  EXPECT_EQ(scripted->Leftover(), std::nullopt);
  EXPECT_EQ(scriptOut, guiOut) << script;
}

// The Browse window of the run options, as the system's file dialog: its
// name box has the focus with its text selected when it opens and again
// after its message, so what the user types is the name, whatever letters
// it holds (none is taken as an access key without Alt); a name that does
// not exist is refused with the window's own message in the dialog's
// language; the message box's button shows the focus mark. Letters typed
// into the dialog's own edit box are text too.
class BrowseWindow : public DialogWindows {
 protected:
  // Dark pixels on the top rows just inside the control's edge, where the
  // focus mark (a dotted rectangle) runs, from a screenshot of its window.
  int FocusMarkPixels(const ShownWindow& w, const ShownWindow::Control& c) {
    // A name of its own: the tests of both languages and plug-ins run at once.
    const fs::path shot = kScreenshots / ("focus-mark-" + std::to_string(::getpid()) + ".png");
    Focus(w);  // as a window manager gives a new window the focus
    std::this_thread::sleep_for(200ms);
    Tool({"import", "-window", std::to_string(w.windowId), shot.string()});
    const PngPixels pixels(shot.string());
    fs::remove(shot);
    if (!pixels.loaded()) return -1;
    return pixels.ColorIn({c.x + 4, c.y, c.x + c.width - 4, c.y + 5}, RGB(0, 0, 0));
  }
};

TEST_P(BrowseWindow, TheNameBoxHasTheFocusAndWhatIsTypedIsTheName) {
  const bool chinese = std::get<1>(GetParam()) == 1;
  const std::string notFound = chinese ? "找不到文件: data/dialogs/nothere.svx。请检查文件名后重试。"
                                       : "File not found: data/dialogs/nothere.svx. Check the name and try again.";
  SetHostVariables();
  platform::SetDialogFrontEnd(&windows_);
  std::string out, err, message;
  int focusMark = -1, dialogMark = -1;
  std::thread driver([&] {
    std::size_t seen = 0;
    ShownWindow dialog, chooser, box;
    if (!log_.Next(ShownWindow::Kind::Dialog, &seen, &dialog)) return CloseEveryWindow();
    for (const auto& c : dialog.controls)
      if (c.id == 400) dialogMark = FocusMarkPixels(dialog, c);  // the first control has the focus
    Keys(dialog, {"alt+u"});  // Run Sorvex with file: Browse opens to input
    std::this_thread::sleep_for(250ms);
    Focus(dialog);
    ClickAt(dialog, 550);
    if (!log_.Next(ShownWindow::Kind::OpenFile, &seen, &chooser)) return CloseEveryWindow();
    std::this_thread::sleep_for(300ms);
    Focus(chooser);
    Tool({"xdotool", "type", "--delay", "30", "--", "nothere"});  // n and t are access keys of the window
    Keys(chooser, {"Return"});
    if (!log_.Next(ShownWindow::Kind::MessageBox, &seen, &box)) return CloseEveryWindow();
    message = box.text;
    std::this_thread::sleep_for(300ms);
    if (!box.controls.empty()) focusMark = FocusMarkPixels(box, box.controls.front());
    Keys(box, {"Return"});
    std::this_thread::sleep_for(300ms);
    Focus(chooser);
    Tool({"xdotool", "type", "--delay", "30", "--", "run7"});  // over the selected "nothere"
    Keys(chooser, {"Return"});
    std::this_thread::sleep_for(300ms);
    // In the dialog's own box the letters of its access keys (d, a, t, o,
    // s, r, u, ...) are text: typed again, the path is all that changes.
    Focus(dialog);
    ClickAt(dialog, 540);
    Keys(dialog, {"ctrl+a", "BackSpace"});
    Tool({"xdotool", "type", "--delay", "30", "--", "data/dialogs/run7.svx"});
    std::this_thread::sleep_for(200ms);
    Focus(dialog);
    ClickAt(dialog, 1);
  });
  const int status = RunMacro(kRunMacro, &out, &err);
  driver.join();
  platform::SetDialogFrontEnd(nullptr);
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(message, notFound);
  EXPECT_GT(focusMark, 20) << "no focus mark on the message box's button";
  EXPECT_GT(dialogMark, 20) << "no focus mark on the dialog's first control";
  EXPECT_EQ(out, "button 1\n0 1 1 0 0 0 1 20 0 1 data/dialogs/run7.svx 1\n") << err;
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, BrowseWindow,
                         ::testing::Combine(::testing::Values<std::size_t>(0), ::testing::Range<std::size_t>(0, 2)),
                         [](const auto& param) { return std::get<1>(param.param) == 0 ? "en" : "zh_CN"; });

std::string CaseName(const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
  std::string name = Cases()[std::get<0>(info.param)].name + "_" + kLanguages[std::get<1>(info.param)].code;
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EachDialogInEachLanguage, DialogWindows,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 4), ::testing::Range<std::size_t>(0, 2)),
                         CaseName);

}  // namespace
}  // namespace quillet::test
