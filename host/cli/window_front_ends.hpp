#pragma once
// quillet-host's windows, from the window module opened when the first one
// is needed: SHOWPLOT's plot windows, and the dialog windows of `--ui gui`
// and of a run without --ui.
#include <memory>
#include <optional>
#include <string>

#include "host/plot_windows.hpp"
#include "platform/dialog_front_end.hpp"

namespace quillet_host {

// Opens the module at the first SHOWPLOT; says why when it cannot.
class ModulePlotWindows final : public host::PlotWindows {
 public:
  bool CanShow(std::string* why) override;
  hostapi::Status Show(const host::PlotWindowRequest& request) override;
};

// Hands every call to the front end it chooses at the first one.
class ChosenFrontEnd : public platform::DialogFrontEnd {
 public:
  void RunModal(platform::DialogWindow& dialog) override { Chosen().RunModal(dialog); }
  int AnswerMessageBox(const platform::MessageBoxRequest& request) override {
    return Chosen().AnswerMessageBox(request);
  }
  std::optional<std::string> AnswerOpenFile(const platform::OpenFileRequest& request) override {
    return Chosen().AnswerOpenFile(request);
  }
  // Asked after every command: nothing failed before a dialog chose.
  std::optional<std::string> TakeFailure() override {
    platform::DialogFrontEnd* chosen = ChosenSoFar();
    return chosen != nullptr ? chosen->TakeFailure() : std::nullopt;
  }

 protected:
  virtual platform::DialogFrontEnd& Chosen() = 0;
  virtual platform::DialogFrontEnd* ChosenSoFar() = 0;
};

// --ui gui: the module's dialog windows; made once the module is open and
// its display connected (MakeGuiFrontEnd).
class WindowFrontEnd final : public ChosenFrontEnd {
 public:
  explicit WindowFrontEnd(platform::DialogFrontEnd& windows) : windows_(windows) {}

 private:
  platform::DialogFrontEnd& Chosen() override { return windows_; }
  platform::DialogFrontEnd* ChosenSoFar() override { return &windows_; }
  platform::DialogFrontEnd& windows_;
};

// No --ui: at the first dialog, windows when an X display answers; else OK
// is pressed at once, and the first dialog says so.
class DefaultFrontEnd final : public ChosenFrontEnd {
 public:
  DefaultFrontEnd();
  ~DefaultFrontEnd() override;

 private:
  platform::DialogFrontEnd& Chosen() override;
  platform::DialogFrontEnd* ChosenSoFar() override { return chosen_; }
  platform::DialogFrontEnd* chosen_ = nullptr;
  std::unique_ptr<platform::DialogFrontEnd> pressOk_;
};

// The dialog windows of --ui gui, or null after saying on stderr why they
// cannot be had (before the plug-in starts: a run that cannot show its
// dialogs must not begin).
std::unique_ptr<platform::DialogFrontEnd> MakeGuiFrontEnd();

}  // namespace quillet_host
