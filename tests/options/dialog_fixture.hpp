#pragma once
// Option dialogs driven by a script of user actions (the scripted front end,
// as `--ui script:FILE` plays it), through the loaded plug-in.
#include <memory>
#include <string>

#include "options_fixture.hpp"
#include "platform/dialog_calls.hpp"
#include "platform/dialog_front_ends.hpp"
#include "platform/dialog_window.hpp"

namespace options_test {

class DialogTest : public OptionsTest {
 protected:
  // The next dialogs play `lines`, until the test ends.
  void Script(const std::string& lines) {
    std::string error;
    std::unique_ptr<platform::ScriptedFrontEnd> script = platform::ScriptedFrontEnd::FromText("test.ui", lines, &error);
    ASSERT_NE(script, nullptr) << error;
    answering_.reset();
    script_ = std::move(script);
    answering_ = std::make_unique<platform::ScopedDialogFrontEnd>(script_.get());
  }
  // Every line was played and fitted its dialog.
  void ExpectScriptPlayed() {
    ASSERT_NE(script_, nullptr);
    const std::optional<std::string> failure = script_->TakeFailure();
    EXPECT_EQ(failure, std::nullopt) << *failure;
    const std::optional<std::string> leftover = script_->Leftover();
    EXPECT_EQ(leftover, std::nullopt) << *leftover;
  }

  std::unique_ptr<platform::ScriptedFrontEnd> script_;
  // Declared after the script, so it is put back before the script goes.
  std::unique_ptr<platform::ScopedDialogFrontEnd> answering_;
};

// A front end that notes what it saw of the dialog and presses Cancel.
class Observer final : public platform::DialogFrontEnd {
 public:
  void RunModal(platform::DialogWindow& dialog) override {
    owner = dialog.owner();
    caption = dialog.caption();
    font = dialog.resource().fontName;
    fontPoints = dialog.resource().fontPoints;
    rect = dialog.windowRect();
    if (const platform::DialogControl* help = dialog.Find(helpButton)) helpText = help->text();
    dialog.Click(IDCANCEL);
  }
  int AnswerMessageBox(const platform::MessageBoxRequest&) override { return IDOK; }
  std::optional<std::string> AnswerOpenFile(const platform::OpenFileRequest&) override { return std::nullopt; }

  int helpButton = 0;
  HWND owner = nullptr;
  std::string caption, font, helpText;
  int fontPoints = 0;
  RECT rect{};  // where the dialog stood when it was shown
};

}  // namespace options_test
