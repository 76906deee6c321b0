#pragma once
// A small dialog for the runtime's tests, on the sample template of every
// control kind (sample_template.hpp), registered for the test program's own
// module; and a fixture that makes that module's resources current and
// plays a script on the dialog.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_framework.hpp"
#include "platform/dialog_front_ends.hpp"
#include "platform/module.hpp"
#include "platform/module_state.hpp"
#include "sample_template.hpp"

namespace dialog_test {

// On template 900: edit box 30 holds a number from 0 to 50, limited to 6
// typed characters, edit box 31 a whole number; push button 40 asks a
// Yes/No message box, push button 41 opens a file dialog.
class SampleDialog : public CDialog {
 public:
  explicit SampleDialog(HWND parent = nullptr) : CDialog(kSampleTemplate, parent) {}

  double number = 5.0;
  int whole = 3;
  int keep = 0;
  // What the handlers saw, in order: "click 10", "leave 30", ...
  std::vector<std::string> events;
  int askAnswer = 0;
  std::optional<std::string> opened;  // the path the file dialog gave
  HWND shownAs = nullptr;  // the dialog's handle while it was open

  const DialogMessageMap* GetMessageMap() const override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

 private:
  void OnKeep() { events.push_back("click 10"); }
  void OnNear() { events.push_back("click 20"); }
  void OnLeaveNumber();
  void OnAsk();
  void OnOpen();
};

void RegisterSampleTemplates();

class DialogTest : public ::testing::Test {
 protected:
  DialogTest();
  ~DialogTest() override;

  // Installs a script read from `text` (failing the test when it does not
  // read); the front end answers until the fixture ends.
  platform::ScriptedFrontEnd& Script(const std::string& text);
  // The failure the script gave, or "".
  std::string Failure();

  platform::ScopedModuleState state_;
  platform::ScopedResourceLanguage language_{"en"};
  std::unique_ptr<platform::ScriptedFrontEnd> script_;
  // Declared after the script, so it is put back before the script goes.
  std::unique_ptr<platform::ScopedDialogFrontEnd> answering_;
};

}  // namespace dialog_test
