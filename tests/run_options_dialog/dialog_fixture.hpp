#pragma once
// The run-options dialog through the loaded plug-in: LCMSSetRunOptions shows
// it and a script (or a test's own front end) answers it. The installation
// offers deconvolution (instrument 1) and has Sorvex set up with a folder,
// unless a test writes other INI files.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "option_records.hpp"
#include "options/run_options.hpp"
#include "options_fixture.hpp"
#include "platform/dialog_front_ends.hpp"
#include "platform/dialog_window.hpp"
#include "server/instance_data.hpp"

namespace dialog_test {

// A front end that runs a test's own steps on the open dialog.
class StepsFrontEnd final : public platform::DialogFrontEnd {
 public:
  std::function<void(platform::DialogWindow&)> onDialog;
  std::function<std::optional<std::string>(const platform::OpenFileRequest&)> onOpenFile;
  std::function<int(const platform::MessageBoxRequest&)> onMessageBox;

  void RunModal(platform::DialogWindow& dialog) override {
    if (onDialog) onDialog(dialog);
  }
  int AnswerMessageBox(const platform::MessageBoxRequest& request) override {
    return onMessageBox ? onMessageBox(request) : 1;
  }
  std::optional<std::string> AnswerOpenFile(const platform::OpenFileRequest& request) override {
    return onOpenFile ? onOpenFile(request) : std::nullopt;
  }
};

class RunDialogTest : public options_test::OptionsTest {
 protected:
  void SetUp() override;

  // The Sorvex set-up: FILE and MACROFILE exist, PATH names the folder.
  void ConfigureSorvex(const std::string& path = "C:\\Sorvex\\");
  void OfferDeconvolution(bool offered);

  // LCMSSetRunOptions with only the given positions, without its dialog.
  hostapi::Status SetQuietly(options_test::Given given);
  // LCMSSetRunOptions with the given positions, showing the dialog to the
  // script `text`; fails the test when the script does not fit.
  hostapi::Status ShowWithScript(const std::string& text, options_test::Given given = {});
  // The same, answered by `steps`.
  hostapi::Status ShowWithSteps(StepsFrontEnd& steps, options_test::Given given = {});

  // The instance's record itself.
  // The record as LCMSGetRunOptions gives it back (the same on both builds,
  // whose records are laid out differently).
  quillet::RunOptions Record() {
    const char* names[] = {"rec_1", "rec_2", "rec_3", "rec_4", "rec_5", "rec_6",
                           "rec_7", "rec_8", "rec_9", "rec_10", "rec_11$", "rec_12"};
    std::vector<host::ObjectRef> vars;
    std::vector<hostapi::OBJ_BASECLASS*> args;
    for (const char* name : names) {
      vars.push_back(processor().MakeVarName(name));
      args.push_back(vars.back().get());
    }
    EXPECT_EQ(processor().CallCommand("LCMSGetRunOptions", args), hostapi::kOk);
    auto number = [this](const char* name) { return NumberVar(name).value_or(-99.0); };
    auto flag = [&](const char* name) { return static_cast<std::int32_t>(number(name)); };
    quillet::RunOptions r;
    r.useLcAndMs = flag("rec_1");
    r.rtWindow = number("rec_2");
    r.rtWindowRelative = flag("rec_3");
    r.alignChromatograms = flag("rec_4");
    r.runDeconvolution = flag("rec_5");
    r.textReportToScreen = flag("rec_6");
    r.averageAtHalfHeight = flag("rec_7");
    r.ionAbundancePercent = number("rec_8");
    r.smoothMsChromatogram = flag("rec_9");
    r.runSorvex = flag("rec_10");
    r.sorvexFile = TextVar("rec_11$").value_or("<unset>");
    r.filteredRawData = flag("rec_12");
    return r;
  }
  // The failure of the last script, or "".
  std::string ScriptFailure() const { return failure_; }
  platform::ScriptedFrontEnd* script() { return script_.get(); }

  std::unique_ptr<platform::ScriptedFrontEnd> script_;
  std::string failure_;
};

}  // namespace dialog_test
